/*
 * Turns loosely typed values into text, numbers, flags and object pointers, and looks up a
 * component's fields and operations by name. The numeric conversions refuse a value rather than
 * round it. Objects and components both travel as a GameObject pointer.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <cmath>

namespace ht {

std::string ValueToString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            // Whole numbers keep one decimal, so a double 3 prints as 3.0 and stays distinct from
            // the int 3.
            if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) return fmt::format("{:.1f}", d);
            return fmt::format("{}", d);
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Color& c) const {
            return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a);
        }
        std::string operator()(const Vec3& p) const { return fmt::format("{},{},{}", p.x, p.y, p.z); }
        std::string operator()(GameObject* o) const { return o ? o->name : "null"; }
    };
    return std::visit(Visitor{}, v);
}

std::optional<int> ValueToInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(&v)) {
        // 3.0 gives 3 and 3.5 is refused. The bound keeps the cast within int's range, and NaN
        // fails the first test.
        if (*d == std::floor(*d) && std::abs(*d) < 2147483648.0) return static_cast<int>(*d);
    }
    return std::nullopt;
}

std::optional<double> ValueToDouble(const Value& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    return std::nullopt;
}

std::optional<bool> ValueToBool(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) {
        if (*i == 0 || *i == 1) return *i == 1;
    }
    return std::nullopt;
}

// The result points into the vector, so adding another field may leave it dangling.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name, int arity) const {
    for (auto& op : ops_)
        if (op.name == name && (arity < 0 || op.arity == arity)) return &op;
    return nullptr;
}

namespace detail {

Value ObjectValue(const GameObject* obj) {
    return const_cast<GameObject*>(obj);
}

// A component is represented by its owner, so which component it was is lost; null becomes a null
// object pointer, not an empty value.
Value ComponentValue(const Component* c) {
    if (!c) return static_cast<GameObject*>(nullptr);
    return &c->gameObject();
}

GameObject* ValueToObject(const Value& v) {
    if (auto* o = std::get_if<GameObject*>(&v)) return *o;
    return nullptr;
}

}  // namespace detail

}  // namespace ht
