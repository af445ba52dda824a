#ifndef TS_NUMBERSCAN_H_INCLUDED
#define TS_NUMBERSCAN_H_INCLUDED

// The importer benchmarks' baseline for reading text: every number of the
// text converted with std::from_chars in one plain loop (their sum, so that
// nothing is optimised away).

#include <charconv>
#include <string>

template <typename T> double g_SumNumbersOfText(std::string const & a_strText)
{
    double       dSum = 0.0;
    char const * p    = a_strText.data();
    char const * pEnd = p + a_strText.size();
    while (p < pEnd)
    {
        if ((*p >= '0' && *p <= '9') || *p == '-')
        {
            T    Value  = 0;
            auto Result = std::from_chars(p, pEnd, Value);
            dSum += static_cast<double>(Value);
            p = Result.ptr > p ? Result.ptr : p + 1;
        }
        else
            ++p;
    }
    return dSum;
}

#endif
