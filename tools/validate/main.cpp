// zevrali-validate ROOT: checks the assets under ROOT/res the way the game
// uses them. Prints one line per problem and a summary; exits 1 on any
// problem, 2 on wrong usage.
#include <iostream>

#include "shell/all_screens.h"
#include "validate/rubbing.h"
#include "validate/validator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zevrali-validate ROOT   (ROOT holds the asset folder res/)\n";
        return 2;
    }
    validate::Report report = validate::validateAssets(argv[1], shell::allScreens(), validate::gameRubbing());
    for (const validate::Problem& problem : report.problems) std::cout << validate::formatProblem(problem) << "\n";
    std::cout << "zevrali-validate: " << validate::summaryLine(report) << "\n";
    return report.problems.empty() ? 0 : 1;
}
