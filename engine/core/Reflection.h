#pragma once
// Run-time description of a component class: its name, the fields scripts and the debug overlay may read or
// set, and the operations that can be called by name (delayed calls, buttons, scripts).

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ht {

class GameObject;
class Component;

// A loosely typed value as scripts and dumps see it.
using Value = std::variant<std::monostate, bool, int, double, std::string, Color, Vec3, GameObject*>;

std::string ValueToString(const Value& v);

// Conversions used when a script passes an argument to a field or operation. Return nullopt on a type
// mismatch.
std::optional<int> ValueToInt(const Value& v);
std::optional<double> ValueToDouble(const Value& v);
std::optional<bool> ValueToBool(const Value& v);

struct FieldInfo {
    std::string name;
    std::function<Value(const Component&)> get;
    // Empty for read-only fields. Returns false when the value cannot be converted.
    std::function<bool(Component&, const Value&)> set;
    // For lists: the element count, read as "field.size".
    std::function<int(const Component&)> size;
    // For enumerations: the names of the values, index = numeric value (may have gaps as empty strings).
    std::vector<std::pair<std::string, int>> enumNames;
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    // Returns false when the arguments do not fit (count or type).
    std::function<bool(Component&, const std::vector<Value>&)> invoke;
};

class TypeInfo {
  public:
    explicit TypeInfo(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const std::vector<OperationInfo>& Operations() const { return ops_; }
    const FieldInfo* FindField(std::string_view name) const;
    // The first operation of that name whose arity matches (any arity when arity < 0).
    const OperationInfo* FindOperation(std::string_view name, int arity = -1) const;

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    std::vector<FieldInfo>& FieldsMutable() { return fields_; }
    void AddOperation(OperationInfo op) { ops_.push_back(std::move(op)); }

  private:
    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> ops_;
};

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

Value ObjectValue(const GameObject* obj);
Value ComponentValue(const Component* c);
GameObject* ValueToObject(const Value& v);

template <typename T>
Value ToValue(const T& v) {
    if constexpr (requires { typename T::reflected_type; }) {
        // A wrapper that reads as its value (a collider's shape fields).
        return ToValue(static_cast<const typename T::reflected_type&>(v.value()));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<int>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, Color>) {
        return v;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return v;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<GameObject, std::remove_pointer_t<T>>) {
        return ObjectValue(v);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        return ComponentValue(v);
    } else if constexpr (IsVector<T>::value) {
        return static_cast<int>(v.size());
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

template <typename T>
bool FromValue(const Value& v, T& out) {
    if constexpr (requires { typename T::reflected_type; }) {
        typename T::reflected_type value = out.value();
        if (!FromValue(v, value)) return false;
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        auto b = ValueToBool(v);
        if (!b) return false;
        out = *b;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        auto i = ValueToInt(v);
        if (!i) return false;
        out = static_cast<T>(*i);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto d = ValueToDouble(v);
        if (!d) return false;
        out = static_cast<T>(*d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) {
            out = *s;
        } else {
            out = ValueToString(v);
        }
    } else if constexpr (std::is_same_v<T, Color>) {
        auto* c = std::get_if<Color>(&v);
        if (!c) return false;
        out = *c;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        auto* c = std::get_if<Vec3>(&v);
        if (!c) return false;
        out = *c;
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        if (std::holds_alternative<std::monostate>(v)) {
            out = nullptr;
            return true;
        }
        out = ValueToObject(v);
        return out != nullptr;
    } else {
        return false;
    }
    return true;
}

template <typename... Args, std::size_t... I>
bool ConvertArgs(const std::vector<Value>& in, std::tuple<std::decay_t<Args>...>& out,
                 std::index_sequence<I...>) {
    return (FromValue(in[I], std::get<I>(out)) && ...);
}

}  // namespace detail

// Fluent registration of a component's fields and operations; used inside a class's static Describe().
template <typename C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename T>
    TypeBuilder& Field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [member](const Component& c) { return detail::ToValue(static_cast<const C&>(c).*member); };
        if constexpr (detail::IsVector<T>::value) {
            f.size = [member](const Component& c) {
                return static_cast<int>((static_cast<const C&>(c).*member).size());
            };
        } else if constexpr (!std::is_pointer_v<T> || std::is_same_v<T, GameObject*>) {
            f.set = [member](Component& c, const Value& v) {
                return detail::FromValue(v, static_cast<C&>(c).*member);
            };
        }
        info_.AddField(std::move(f));
        return *this;
    }

    template <typename T>
    TypeBuilder& Enum(std::string name, T C::*member, std::vector<std::pair<std::string, int>> names) {
        Field(name, member);
        info_.FieldsMutable().back().enumNames = std::move(names);
        return *this;
    }

    // A read-only computed value.
    TypeBuilder& Property(std::string name, std::function<Value(const C&)> get) {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [get = std::move(get)](const Component& c) { return get(static_cast<const C&>(c)); };
        info_.AddField(std::move(f));
        return *this;
    }

    template <typename R, typename... Args>
    TypeBuilder& Op(std::string name, R (C::*fn)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        op.arity = sizeof...(Args);
        op.invoke = [fn](Component& c, const std::vector<Value>& args) {
            if (args.size() != sizeof...(Args)) return false;
            std::tuple<std::decay_t<Args>...> converted;
            if (!detail::ConvertArgs<Args...>(args, converted, std::index_sequence_for<Args...>{}))
                return false;
            std::apply([&](auto&&... a) { (static_cast<C&>(c).*fn)(a...); }, converted);
            return true;
        };
        info_.AddOperation(std::move(op));
        return *this;
    }

  private:
    TypeInfo& info_;
};

}  // namespace ht
