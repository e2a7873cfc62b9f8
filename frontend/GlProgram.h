#pragma once
// A linked GLSL program with cached uniform locations.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace ht::frontend {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message with the program's name and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the driver optimised away (setting it is then a no-op, as GL defines).
    GLint Loc(const char* uniform);

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace ht::frontend
