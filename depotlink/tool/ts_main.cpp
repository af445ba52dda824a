#include "depotlink/tool/ts_depottool.h"

int main(int argc, char ** argv)
{
    std::vector<std::string> arrArgs(argv + 1, argv + argc);
    return RunDepotTool(arrArgs, stdout, stderr);
}
