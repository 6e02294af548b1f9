// PostgreSQL URLs as messages show them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "stores/StoreUrl.h"

namespace lumgraph {

namespace {

TEST(RedactedUrl, HidesEveryPasswordAndKeepsTheRest) {
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"postgresql://me:s3cret@db.example/plant", "postgresql://me:***@db.example/plant"},
        {"postgres://me:p%40ss@host:5433/plant?sslmode=require", "postgres://me:***@host:5433/plant?sslmode=require"},
        {"postgresql://me@host/plant", "postgresql://me@host/plant"},
        {"postgresql:///plant?host=/tmp/pg&password=s3cret&user=me",
         "postgresql:///plant?host=/tmp/pg&password=***&user=me"},
        {"postgresql://u:a@host/db?sslpassword=k&password=b",
         "postgresql://u:***@host/db?sslpassword=***&password=***"},
        {"postgresql://host/db?x=a@b:c", "postgresql://host/db?x=a@b:c"},
        {"plant.db", "plant.db"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactedUrl(c.url), c.shown) << c.url;
}

TEST(WithoutSecrets, HidesThePasswordAsWrittenDecodedAndFromTheEnvironment) {
    const std::string url = "postgresql://me:p%40ss@host/plant";
    ::setenv("PGPASSWORD", "fromenv", 1);
    EXPECT_EQ(WithoutSecrets("cannot reach " + url + ": bad token \"p%40ss\" or p@ss, fromenv", url),
              "cannot reach postgresql://me:***@host/plant: bad token \"***\" or ***, ***");
    ::unsetenv("PGPASSWORD");
    EXPECT_EQ(WithoutSecrets("nothing secret", "postgresql://host/plant"), "nothing secret");
}

TEST(IsPostgresUrl, TakesBothSchemesOnly) {
    EXPECT_TRUE(IsPostgresUrl("postgresql://host/db"));
    EXPECT_TRUE(IsPostgresUrl("postgres://host/db"));
    EXPECT_FALSE(IsPostgresUrl("postgresql:/host"));
    EXPECT_FALSE(IsPostgresUrl("plant.db"));
}

}  // namespace

}  // namespace lumgraph
