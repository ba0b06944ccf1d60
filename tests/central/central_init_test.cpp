// SPDX-License-Identifier: GPL-3.0-or-later
// talqen-cli central init against a real server: the schema made once, a later one
// refused, the roles' rights enforced by the server itself, and an address holding a
// password refused before anything is sent.
#include <gtest/gtest.h>

#include <string>

#include "archive/centre_address.hpp"
#include "support/run_program.hpp"
#include "support/test_centre.hpp"

namespace {

using testing_support::run_program;

struct Outcome {
  int exit_code;
  std::string out;
};

// talqen-cli with the arguments; stderr after stdout.
Outcome cli(const std::string& arguments) {
  const auto run = run_program(std::string(TALQEN_CLI) + " " + arguments + " 2>&1");
  return {run.exit_code, run.output};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CentralInit, MakesTheSchemaOnceAndRefusesOneItDidNotWrite) {
  TALQEN_REQUIRE_CENTRE(centre);
  const std::string database = centre.fresh_database();
  const std::string to = "'" + centre.uri(database) + "'";

  const Outcome made = cli("central init --to " + to);
  EXPECT_EQ(made.exit_code, 0) << made.out;
  const Outcome again = cli("central init --to " + to);
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(contains(again.out, "nothing changed")) << again.out;
  archive::PostgresConnection admin = centre.connect(database);
  EXPECT_EQ(admin.query("SELECT count(*) FROM talqen.schema_version").integer(0, 0), 1);

  admin.execute("UPDATE talqen.schema_version SET version = 2");
  const Outcome later = cli("central init --to " + to);
  EXPECT_EQ(later.exit_code, 2) << later.out;
  EXPECT_TRUE(contains(later.out, "central schema 2")) << later.out;

  const std::string other = centre.fresh_database();
  centre.connect(other).execute("CREATE SCHEMA talqen; CREATE TABLE talqen.something (x integer)");
  const Outcome foreign = cli("central init --to '" + centre.uri(other) + "'");
  EXPECT_EQ(foreign.exit_code, 2) << foreign.out;
  EXPECT_TRUE(contains(foreign.out, "did not make")) << foreign.out;
}

TEST(CentralInit, ThePushRoleMayOnlyAddAndTheReadRoleOnlyRead) {
  TALQEN_REQUIRE_CENTRE(centre);
  const std::string database = centre.fresh_database();
  ASSERT_EQ(cli("central init --to '" + centre.uri(database) + "'").exit_code, 0);
  archive::PostgresConnection admin = centre.connect(database);
  admin.execute(
      "DO $$ BEGIN"
      "  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'shop17') THEN CREATE ROLE shop17 LOGIN IN ROLE talqen_push; END IF;"
      "  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'auditor') THEN CREATE ROLE auditor LOGIN IN ROLE talqen_read; END IF;"
      "END $$");
  archive::PostgresConnection shop = centre.connect(database, "shop17");
  shop.execute(
      "INSERT INTO talqen.register (serial, fiscal_number, till_number) VALUES ('4000000001', '3000000001', '');"
      "INSERT INTO talqen.document (register_id, number, kind, z_number, timestamp, text, fetched_at) "
      "SELECT id, 1, 'receipt', NULL, '20240101080000', '\\x3c4441543e'::bytea, '2024-01-01T08:00:00Z' "
      "FROM talqen.register;"
      "UPDATE talqen.register SET till_number = '7' WHERE till_number = ''");
  archive::PostgresConnection auditor = centre.connect(database, "auditor");

  struct Case {
    archive::PostgresConnection* as;
    const char* statement;
    const char* sqlstate;  // the server's refusal
  };
  const Case cases[] = {
      {&shop, "UPDATE talqen.document SET text = '\\x00'::bytea", "42501"},
      {&shop, "DELETE FROM talqen.document", "42501"},
      {&shop, "TRUNCATE talqen.document", "42501"},
      {&shop, "DELETE FROM talqen.absent", "42501"},
      {&shop, "UPDATE talqen.tape_beginning SET first_number = 1", "42501"},
      {&shop, "UPDATE talqen.register SET serial = 'x'", "42501"},
      {&shop, "UPDATE talqen.register SET fiscal_number = '3000000002'", "23000"},
      {&shop, "INSERT INTO talqen.document (register_id, number, kind, timestamp, text, sha256, fetched_at) "
              "SELECT id, 2, 'receipt', '', '\\x41'::bytea, '\\x00'::bytea, '2024-01-01T08:00:00Z' FROM talqen.register",
       "428C9"},  // a hash that does not fit the text cannot be stored
      {&auditor, "INSERT INTO talqen.absent (register_id, number, checked_at) SELECT id, 5, '' FROM talqen.register",
       "42501"},
      {&auditor, "DELETE FROM talqen.push", "42501"},
  };
  for (const Case& c : cases) {
    try {
      c.as->execute(c.statement);
      ADD_FAILURE() << "the server let through: " << c.statement;
    } catch (const archive::CentralError& e) {
      EXPECT_EQ(e.sqlstate(), c.sqlstate) << c.statement << ": " << e.what();
    }
  }
  EXPECT_EQ(std::string(admin.query("SELECT encode(text, 'hex') FROM talqen.document").bytes(0, 0)), "3c4441543e");
  EXPECT_EQ(auditor.query("SELECT count(*) FROM talqen.document").integer(0, 0), 1);
}

TEST(CentreAddress, APasswordInTheAddressIsRefusedAndNeverRepeated) {
  const char* addresses[] = {
      "postgresql://shop17:secret@localhost/chain",
      "postgres://localhost/chain?password=secret",
      "service=chain password=secret",
  };
  for (const char* address : addresses) {
    const Outcome refused = cli(std::string("central init --to '") + address + "'");
    EXPECT_EQ(refused.exit_code, 2) << address;
    EXPECT_TRUE(contains(refused.out, "pgpass")) << refused.out;
    EXPECT_FALSE(contains(refused.out, "secret")) << refused.out;
  }
}

TEST(CentreAddress, WaitsAreBoundedUnlessTheUserBoundedThem) {
  struct Case {
    const char* address;
    const char* keyword;
    bool ours;  // the program's bound applies
  };
  const Case cases[] = {
      {"postgresql://h/db", "connect_timeout", true},
      {"postgresql://h/db?connect_timeout=3", "connect_timeout", false},
      {"postgresql://h/db?keepalives_idle=5", "keepalives_idle", false},
      {"service=chain", "tcp_user_timeout", true},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<archive::CentreAddress> address = archive::centre_address(c.address, error);
    ASSERT_TRUE(address) << error;
    bool ours = false;
    for (const auto& [keyword, value] : address->defaults) ours = ours || keyword == c.keyword;
    EXPECT_EQ(ours, c.ours) << c.address << " " << c.keyword;
  }
}

}  // namespace
