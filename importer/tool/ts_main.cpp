/*
 * Passes the command line, without the program's own name, to the import tool and returns its
 * answer as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "importer/inspect/ts_importinspect.h"

int main(int a_iArgs, char ** a_ppArgs)
{
    std::vector<std::string> arrArgs;
    for (int i = 1; i < a_iArgs; ++i)
        arrArgs.emplace_back(a_ppArgs[i]);
    return g_ImportToolMain(arrArgs, std::cout, std::cerr);
}
