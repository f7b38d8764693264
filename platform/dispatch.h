#pragma once
// Automation objects called by dispatch identifier (the stand-in for IDispatch, VARIANT and
// CoCreateInstance). An object answers Invoke(member, kind, arguments); a failure inside the
// object comes back as an error carrying the source and description texts of its error info.
//
// Objects are created by class identifier through the per-user class registration
// (classregistration.h): the class names a component library, which is loaded and asked for a
// new object through its entry kCreateObjectEntry. A class that is not registered cannot be
// created; that is how a program learns that a component is not installed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Result codes of Invoke and CreateDispatchObject (the values Windows gives them).
namespace DispResult {
constexpr int32_t kOk = 0;
constexpr int32_t kMemberNotFound = static_cast<int32_t>(0x80020003); // no such member or kind
constexpr int32_t kTypeMismatch = static_cast<int32_t>(0x80020005);   // an argument of the wrong kind
constexpr int32_t kException = static_cast<int32_t>(0x80020009);      // the object failed: see DispatchError
constexpr int32_t kBadParamCount = static_cast<int32_t>(0x8002000E);  // wrong number of arguments
constexpr int32_t kClassNotRegistered = static_cast<int32_t>(0x80040154);
constexpr int32_t kClassNotAvailable = static_cast<int32_t>(0x80040111); // the library does not make it
constexpr int32_t kModuleNotFound = static_cast<int32_t>(0x8007007E);    // the registered library is missing
constexpr int32_t kEntryNotFound = static_cast<int32_t>(0x8007007F);     // the library has no entry
constexpr int32_t kBadImage = static_cast<int32_t>(0x800700C1);          // the file is not a library
} // namespace DispResult

enum class InvokeKind { Method, Get, Put };

class IDispatchObject;
using DispatchPtr = std::shared_ptr<IDispatchObject>;

// A value passed to or returned by a member.
struct Variant {
    enum class Kind { Empty, Text, Integer, Double, Boolean, Object };

    Variant() = default;
    Variant(const char* text) : kind(Kind::Text), text(text) {}
    Variant(std::string text) : kind(Kind::Text), text(std::move(text)) {}
    static Variant Integer(int32_t v) { return {Kind::Integer, {}, v, 0, false, nullptr}; }
    static Variant Double(double v) { return {Kind::Double, {}, 0, v, false, nullptr}; }
    static Variant Boolean(bool v) { return {Kind::Boolean, {}, 0, 0, v, nullptr}; }
    static Variant Object(DispatchPtr o) { return {Kind::Object, {}, 0, 0, false, std::move(o)}; }

    Kind kind = Kind::Empty;
    std::string text;
    int32_t integer = 0;
    double number = 0;
    bool boolean = false;
    DispatchPtr object;

private:
    Variant(Kind k, std::string t, int32_t i, double n, bool b, DispatchPtr o)
        : kind(k), text(std::move(t)), integer(i), number(n), boolean(b), object(std::move(o))
    {
    }
};

// The error info of a failed member: which component failed and what went wrong.
struct DispatchError {
    std::string source;
    std::string description;
};

class IDispatchObject {
public:
    virtual ~IDispatchObject() = default;
    // Calls member `member` as `kind`. Arguments are passed by reference: a member may change them.
    // Returns kOk with `result` set (Empty for a member without result), kException with `error`
    // filled, or kMemberNotFound, kBadParamCount, kTypeMismatch when the call does not fit.
    virtual int32_t Invoke(int32_t member, InvokeKind kind, std::span<Variant> arguments, Variant& result,
                           DispatchError& error) = 0;
};

// The entry a component library exports: makes a new object of the class, or returns
// kClassNotAvailable for a class it does not make.
extern "C" {
typedef int32_t (*CreateObjectEntry)(const char* classId, DispatchPtr* object);
}
constexpr char kCreateObjectEntry[] = "CreateClassObject";

// Creates an object of the class (a "{...}" identifier, compared without regard to case).
// Returns kOk with `object` set; kClassNotRegistered when the user's registration does not name
// the class; kModuleNotFound, kBadImage or kEntryNotFound when its library cannot serve; or what
// the library's entry returned. A loaded library stays loaded for the life of the program.
int32_t CreateDispatchObject(const std::string& classId, DispatchPtr& object);

// The text of a result code, for traces and messages.
std::string DispResultText(int32_t result);

// The text of a value, as the platform converts variants: numbers as decimal text with
// `decimalSeparator`, booleans "True"/"False", empty and objects as "".
std::string VariantToText(const Variant& value, char decimalSeparator = '.');
