/*
 * Turns each problem found in the authored data into one line of text, joined in the order they
 * were added; an empty path, meaning the whole file, prints as /.
 */
#include "game/core/data/data_problems.h"

#include <utility>

std::string DataProblem::text() const {
    std::string out = file;
    out += ": ";
    out += jsonPath.empty() ? std::string("/") : jsonPath;
    out += ": ";
    out += message;
    return out;
}

void DataCheckReport::add(std::string file, std::string jsonPath, std::string message) {
    problems.push_back(DataProblem{std::move(file), std::move(jsonPath), std::move(message)});
}

std::string DataCheckReport::text() const {
    std::string out;
    for (const DataProblem& problem : problems) {
        out += problem.text();
        out += '\n';
    }
    return out;
}
