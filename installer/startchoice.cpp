/*
 * Only the first argument decides: ["--help", "x"] prints help, while ["x", "--help"] opens the
 * screen.
 */
#include "startchoice.h"

namespace quorrel {

StartChoice ChooseStart(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return StartChoice::Screen;
    if (arguments.front() == "--show-config")
        return StartChoice::ShowConfig;
    return arguments.front() == "--help" ? StartChoice::Help : StartChoice::Screen;
}

} // namespace quorrel
