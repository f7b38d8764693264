/*
 * Creates automation objects. CreateDispatchObject looks the class up in the registration, loads
 * its library through a cache keyed by path, finds the exported creation entry and calls it,
 * turning each failure on the way into a result code. DispResultText gives a message for a code,
 * and VariantToText renders a value as text.
 */
#include "dispatch.h"

#include "classregistration.h"
#include "library.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace {

// Libraries stay loaded once an object has come from them: their objects may outlive any caller.
LoadedLibrary& LoadServer(const std::string& path)
{
    // Allocated and never deleted, so no library is closed at program exit while objects made from
    // it may still be alive.
    static auto* loaded = new std::map<std::string, std::unique_ptr<LoadedLibrary>>;
    auto& library = (*loaded)[path];
    // A path whose load failed is tried again on the next request rather than remembered as
    // failed.
    if (!library || !library->IsLoaded())
        library = std::make_unique<LoadedLibrary>(path);
    return *library;
}

} // namespace

int32_t CreateDispatchObject(const std::string& classId, DispatchPtr& object)
{
    const std::string server = RegisteredClassServer(classId);
    if (server.empty())
        return DispResult::kClassNotRegistered;
    LoadedLibrary& library = LoadServer(server);
    if (!library.IsLoaded())
        return library.ErrorNumber() == LoadError::kModuleNotFound ? DispResult::kModuleNotFound
                                                                   : DispResult::kBadImage;
    auto create = reinterpret_cast<CreateObjectEntry>(library.Entry(kCreateObjectEntry));
    if (!create)
        return DispResult::kEntryNotFound;
    DispatchPtr made;
    // The entry's own code is passed back unchanged; `object` changes only on success with a
    // non-null object.
    const int32_t result = create(classId.c_str(), &made);
    // A success that yields no object is reported as the class not being available.
    if (result == DispResult::kOk && !made)
        return DispResult::kClassNotAvailable;
    if (result == DispResult::kOk)
        object = std::move(made);
    return result;
}

std::string DispResultText(int32_t result)
{
    switch (result) {
    case DispResult::kOk:
        return "The operation completed successfully.";
    case DispResult::kMemberNotFound:
        return "Member not found.";
    case DispResult::kTypeMismatch:
        return "Type mismatch.";
    case DispResult::kException:
        return "Exception occurred.";
    case DispResult::kBadParamCount:
        return "Invalid number of parameters.";
    case DispResult::kClassNotRegistered:
        return "Class not registered.";
    case DispResult::kClassNotAvailable:
        return "ClassFactory cannot supply requested class.";
    case DispResult::kModuleNotFound:
        return "The specified module could not be found.";
    case DispResult::kEntryNotFound:
        return "The specified procedure could not be found.";
    case DispResult::kBadImage:
        return "The file is not a valid component library.";
    }
    char text[40];
    // A code without a text is shown in hexadecimal, e.g. -1 gives "Error 0xFFFFFFFF.".
    std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<unsigned>(result));
    return text;
}

std::string VariantToText(const Variant& value, char decimalSeparator)
{
    switch (value.kind) {
    case Variant::Kind::Text:
        return value.text;
    case Variant::Kind::Integer:
        return std::to_string(value.integer);
    case Variant::Kind::Double: {
        char text[40];
        std::string result(text,
                           std::to_chars(text, text + sizeof text, value.number, std::chars_format::general, 15).ptr);
        if (const auto point = result.find('.'); point != std::string::npos)
            result[point] = decimalSeparator;
        return result;
    }
    case Variant::Kind::Boolean:
        return value.boolean ? "True" : "False";
    case Variant::Kind::Empty:
    case Variant::Kind::Object:
        break;
    }
    return "";
}
