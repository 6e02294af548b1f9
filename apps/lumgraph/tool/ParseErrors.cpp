/*
 * Turns a refused command line into a two-line message: the problem, then the help command to run.
 * The words CLI11 could not place decide the wording, read from the chosen command, or from the
 * app when none was recognised. A leading plain word is an unknown command, a dashed word an
 * unknown option, and anything else keeps CLI11's own text.
 */
#include "ParseErrors.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "sources/ClosestNames.h"

namespace lumgraph {

namespace {

std::string Suggestion(const std::string& word, const std::vector<std::string>& candidates) {
    const std::optional<std::string> meant = LikelyMeant(word, candidates);
    return meant ? "; did you mean \"" + *meant + "\"?" : std::string();
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    // The filter matters even though it accepts everything: without one, get_subcommands gives
    // just the commands that were parsed, not those declared.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(command->get_name());
    }
    return names;
}

std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

// The problem in one line, without the tool's name.
std::string Problem(const CLI::App& app, const CLI::App* command, const CLI::ParseError& error) {
    const std::vector<std::string> extras = (command ? *command : app).remaining();
    // A lone "-" is not taken for an option, since it can stand for standard output.
    const auto option = std::find_if(extras.begin(), extras.end(),
                                     [](const std::string& word) { return word.size() > 1 && word[0] == '-'; });
    // The first leftover must be the plain word: `rendr --depth 2` reports the command rendr,
    // while `--depht render2` goes on to report the option.
    if (!command && !extras.empty() && option != extras.begin()) {
        const std::vector<std::string> names = CommandNames(app);
        std::string known;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Joins as "a, b and c": nothing before the first name, " and " before the last, a
            // comma before the others.
            known += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        return "unknown command \"" + extras.front() + "\"" + Suggestion(extras.front(), names) +
               " (the commands are " + known + ")";
    }
    if (option == extras.end()) return error.what();
    // --depht=2 is the option --depht with its value.
    const std::string word = option->substr(0, option->find('='));
    return (command ? command->get_name() + ": " : std::string()) + "unknown option \"" + word + "\"" +
           Suggestion(word, OptionNames(command ? *command : app));
}

}  // namespace

// Here get_subcommands lists the commands parsed so far, and the first one picks both the
// leftovers to examine and the help to point at.
std::string ParseErrorMessage(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<CLI::App*>& chosen = app.get_subcommands();
    const CLI::App* command = chosen.empty() ? nullptr : chosen.front();
    const std::string help = command ? "lumgraph " + command->get_name() + " --help" : std::string("lumgraph --help");
    return "lumgraph: " + Problem(app, command, error) + "\nRun `" + help + "` for the " +
           (command ? "command's options" : "commands and options") + ".\n";
}

}  // namespace lumgraph
