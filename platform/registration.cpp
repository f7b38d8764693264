/*
 * Loads a library and calls one of its registration entries, turning every way that call can end
 * into an EntryOutcome. The same outcomes travel as the registration program's exit status:
 * ExitStatusOf gives the status for an outcome, and OutcomeOfExitStatus turns the status back into
 * the outcome for RunRegistrationProgram.
 */
#include "registration.h"

#include "library.h"
#include "programs.h"

namespace {

using RegistrationEntry = int32_t (*)();

int32_t CallCatchingEverything(RegistrationEntry entry, bool& threw)
{
    // `threw` is set only on the exception path, so the -1 returned there is never taken for the
    // entry's own result.
    try {
        return entry();
    } catch (...) { // the library's own failure, whatever it throws
        threw = true;
        return -1;
    }
}

} // namespace

EntryOutcome CallRegistrationEntry(const std::string& library, const std::string& entryName)
{
    LoadedLibrary loaded(library);
    if (!loaded.IsLoaded())
        return loaded.ErrorNumber() == LoadError::kModuleNotFound ? EntryOutcome::ModuleNotFound
                                                                  : EntryOutcome::BadImage;
    const auto entry = reinterpret_cast<RegistrationEntry>(loaded.Entry(entryName.c_str()));
    if (!entry)
        return EntryOutcome::NoEntry;
    bool threw = false;
    const int32_t result = CallCatchingEverything(entry, threw);
    return threw || result < 0 ? EntryOutcome::Failed : EntryOutcome::Succeeded;
}

int ExitStatusOf(EntryOutcome outcome) { return static_cast<int>(outcome); }

EntryOutcome OutcomeOfExitStatus(int status)
{
    // Only statuses 0 to 4, the ones CallRegistrationEntry can give, map back; 5, 6, a negative
    // status or anything larger is Crashed.
    if (status < ExitStatusOf(EntryOutcome::Succeeded) || status > ExitStatusOf(EntryOutcome::NoEntry))
        return EntryOutcome::Crashed;
    return static_cast<EntryOutcome>(status);
}

EntryOutcome RunRegistrationProgram(const std::string& program, const std::string& entryName,
                                    const std::string& library)
{
    const int id = StartProgramWithArguments(program, {program, entryName, library});
    if (id <= 0)
        return EntryOutcome::NotStarted;
    return OutcomeOfExitStatus(WaitForProgram(id));
}

uint32_t LoadErrorNumber(EntryOutcome outcome)
{
    if (outcome == EntryOutcome::ModuleNotFound)
        return LoadError::kModuleNotFound;
    return outcome == EntryOutcome::BadImage ? LoadError::kBadImage : 0;
}
