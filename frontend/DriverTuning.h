#pragma once
// What the front end asks of a software rasteriser before the GL driver loads. On a machine of two or
// three cores, Mesa's llvmpipe gives itself as many drawing threads as there are cores; with this thread
// recording and binning the next pass in between, one more keeps both cores drawing: measured side by
// side on two cores (bench/paired.sh), a tenth to a quarter more frames, with no more CPU each. From four
// cores up the driver's own count did as well. A GPU driver ignores the setting.

namespace ht::frontend {

// The cores this process may run on (its affinity, as the driver counts them); 1 when unknown.
int UsableCores();

// llvmpipe's thread count for a machine of `usableCores` cores; 0 leaves the driver's own.
int SoftwareRasteriserThreads(int usableCores);

// Sets LP_NUM_THREADS for the cores this process may use, unless it is set already (the player's own
// choice, or a benchmark's). Returns the count it set, 0 when it set none. Call before the video
// subsystem starts.
int TuneSoftwareRasteriser();

}  // namespace ht::frontend
