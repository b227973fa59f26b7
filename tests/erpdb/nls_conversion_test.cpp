#include "erpdb/erp_error.h"
#include "erpdb/nls_conversion.h"

#include <gtest/gtest.h>

namespace korva::erpdb {
namespace {

TEST(NlsConversion, TextToDateFollowsTheFormat)
{
    struct Case {
        const char *text;
        const char *format;
        const char *result;  // or the Oracle code expected
    };
    const Case cases[] = {
        {"05/03/2024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
        {"05.03.2024 7:05", "DD/MM/YYYY HH24:MI:SS", "2024-03-05 07:05:00"},
        {"5-mar-24", "DD-MON-RR", "2024-03-05 00:00:00"},
        {"05-MARCH-1999", "DD-MON-YYYY", "1999-03-05 00:00:00"},
        {"2024-03-05 23:59:59", "DD/MM/YYYY",
         "2024-03-05 23:59:59"},  // the stored form is a date already
        {"29/02/2023", "DD/MM/YYYY", "ORA-01847"},
        {"05/03/2024 10:00", "DD/MM/YYYY", "ORA-01830"},
        {"05/XX/2024", "DD/MM/YYYY", "ORA-01858"},
        {"05-XYZ-24", "DD-MON-RR", "ORA-01843"},
        {"05/03/2024 10:61", "DD/MM/YYYY HH24:MI", "ORA-01851"},
        {"05/03/0000", "DD/MM/YYYY", "ORA-01841"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.format);
        if (std::string(c.result).rfind("ORA-", 0) == 0) {
            try {
                textToDate(c.text, c.format);
                ADD_FAILURE() << "accepted";
            } catch (const ErpError &e) {
                EXPECT_EQ(std::string(e.what()).substr(0, 9), c.result);
            }
        } else {
            EXPECT_EQ(textToDate(c.text, c.format), c.result);
        }
    }
}

TEST(NlsConversion, TextToNumberKeepsIntegersAndFractions)
{
    EXPECT_EQ(std::get<long long>(textToNumber("+7", ',')), 7);
    EXPECT_EQ(std::get<long long>(textToNumber("1,0e3", ',')), 1000);
    EXPECT_DOUBLE_EQ(std::get<double>(textToNumber(",5", ',')), 0.5);
    EXPECT_THROW(textToNumber("1e", '.'), ErpError);
    EXPECT_THROW(textToNumber("-", '.'), ErpError);
    EXPECT_THROW(textToNumber("1,5", '.'), ErpError);
}

}  // namespace
}  // namespace korva::erpdb
