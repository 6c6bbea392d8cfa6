#pragma once
// Problems found in the authored data, each naming the file, the place in it
// (a JSON pointer such as /ShooterData/5/_baseWeaponRank) and what is wrong.
#include <string>
#include <string_view>
#include <vector>

struct DataProblem {
    std::string file;
    std::string jsonPath;
    std::string message;

    // "weapons.json: /ShooterData/5/_baseWeaponRank: <message>"
    std::string text() const;
};

struct DataCheckReport {
    std::vector<DataProblem> problems;

    bool ok() const { return problems.empty(); }
    void add(std::string file, std::string jsonPath, std::string message);
    // Every problem on its own line, in the order found.
    std::string text() const;
};
