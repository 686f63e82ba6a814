/*
 * Checks the rules behind the cloud account editor: how typed texts become an account, when a
 * saved or imported account stays connected, and which status text is shown. An account leaves the
 * editor unconnected; keeps_connection then decides whether the stored connection still holds.
 * Connection checks are tracked by account id and by the number that start returns, so a late
 * result cannot be taken for a newer check. Most tests compare against the one connected account
 * built by sample_account.
 */
#include "preferences_window/cloud_accounts.h"

#include <gtest/gtest.h>

namespace reelwarden::preferences_window {
namespace {

// A connected account whose texts are already in their stored form, without outer spaces or
// slashes, so tests can compare with it directly or change one field of a copy.
settings::CloudAccount sample_account() {
    return {"acct-1", settings::CloudProvider::BackblazeB2, "Studio", "https://s3.example.com", "bucket", "a/b", "key",
            true};
}

TEST(CloudAccountRules, TheEditorsTextsAreTrimmedAndChecked) {
    // Spaces go from both ends of each text, trailing slashes from the address and outer slashes
    // from the folder, so " /a/b/ " is stored as "a/b".
    const auto account = account_from_editor({" Studio ", " https://s3.example.com// ", " bucket ", " /a/b/ ", " key "},
                                             "acct-1", settings::CloudProvider::BackblazeB2);
    ASSERT_TRUE(account);
    settings::CloudAccount expected = sample_account();
    // The editor's result never claims a connection here, although the other fields equal those of
    // the connected sample.
    expected.connected = false;
    EXPECT_EQ(*account, expected);
    // A scheme compares without case.
    EXPECT_TRUE(
        account_from_editor({"", "HTTP://127.0.0.1:9000", "b", "", "k"}, "id", settings::CloudProvider::S3Compatible));
    EXPECT_TRUE(
        account_from_editor({"", "Https://s3.example.com", "b", "", "k"}, "id", settings::CloudProvider::S3Compatible));

    struct Case {
        AccountEditorFields fields;
        std::string_view error;
    };
    for (const Case& c : {
             Case{{"", "s3.example.com", "b", "", "k"}, bad_address_message},
             Case{{"", "https://<account id>.r2.cloudflarestorage.com", "b", "", "k"}, bad_address_message},
             Case{{"", "https://", "b", "", "k"}, bad_address_message},
             Case{{"", "https:///path", "b", "", "k"}, bad_address_message},
             Case{{"", "ftp://host", "b", "", "k"}, bad_address_message},
             Case{{"", "http://127.0.0.1:9000", "  ", "", "k"}, empty_bucket_message},
             Case{{"", "http://127.0.0.1:9000", "b", "", " "}, empty_bucket_message},
         }) {
        SCOPED_TRACE(c.fields.endpoint + "|" + c.fields.bucket + "|" + c.fields.key_id);
        const auto refused = account_from_editor(c.fields, "id", settings::CloudProvider::S3Compatible);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), c.error);
    }
}

// The field proposes "https://"; a whole address typed or pasted after it brings its own scheme, which wins.
TEST(CloudAccountRules, ATypedSchemeReplacesTheProposedOne) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://http://127.0.0.1:19571", "http://127.0.0.1:19571"},
        {"https://HTTPS://s3.example.com", "HTTPS://s3.example.com"},
        {"http://https://http://host", "http://host"},
        {"https://http:/", "https://http:/"},  // still being typed
        {"https://ftp://host", "ftp://host"},  // refused below as it stands, not as a host named "ftp"
        {"https://httpbin.example.com", "https://httpbin.example.com"},
        {"https://127.0.0.1:9000/a://b", "https://127.0.0.1:9000/a://b"},
        {"https://", "https://"},
        {"s3.example.com", "s3.example.com"},
    };
    for (const auto& [typed, meant] : cases) EXPECT_EQ(address_as_typed(typed), meant) << typed;

    // Saving applies the same rule after trimming, so an address that never went through the
    // field's own correction is still stored with one scheme.
    const auto saved = account_from_editor({"", " https://http://127.0.0.1:19571/ ", "b", "", "k"}, "id",
                                           settings::CloudProvider::S3Compatible);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->endpoint, "http://127.0.0.1:19571") << "an address stored doubled is mended at its next save";
    EXPECT_EQ(account_from_editor({"", "https://ftp://host", "b", "", "k"}, "id", settings::CloudProvider::S3Compatible)
                  .error(),
              bad_address_message);
}

TEST(CloudAccountRules, OnlyARenameWithoutAKeyKeepsTheConnection) {
    const settings::CloudAccount stored = sample_account();
    settings::CloudAccount renamed = stored;
    renamed.label = "Archive";
    // Accounts from the editor come unconnected, so the saved side has to look like that too; the
    // connection is judged from the stored side.
    renamed.connected = false;
    settings::CloudAccount other_bucket = renamed;
    other_bucket.bucket = "other";
    settings::CloudAccount other_provider = renamed;
    other_provider.provider = settings::CloudProvider::Wasabi;
    settings::CloudAccount disconnected = stored;
    disconnected.connected = false;
    struct Case {
        std::optional<settings::CloudAccount> stored;
        settings::CloudAccount saved;
        bool key_typed;
        bool expected;
    };
    // With the same bucket and provider and no new key, the stored connection carries over. A
    // typed key, another bucket, another provider, a stored account that was not connected, or no
    // stored account at all each end it.
    for (const Case& c : {Case{stored, renamed, false, true}, Case{stored, renamed, true, false},
                          Case{stored, other_bucket, false, false}, Case{stored, other_provider, false, false},
                          Case{disconnected, renamed, false, false}, Case{std::nullopt, renamed, false, false}}) {
        SCOPED_TRACE(c.saved.bucket + " " + std::to_string(c.key_typed));
        EXPECT_EQ(keeps_connection(c.stored, c.saved, c.key_typed), c.expected);
    }
}

TEST(CloudAccountRules, ANewIdNeverEqualsAnExistingOne) {
    std::vector<settings::CloudAccount> existing(2);
    existing[0].id = "acct-ff";
    existing[1].id = "acct-100";
    EXPECT_EQ(new_account_id(0xfe, existing), "acct-fe");
    // The number is written in hexadecimal and counted up past taken ids: ff and 100 are both in
    // use, so 0xff ends at 101.
    EXPECT_EQ(new_account_id(0xff, existing), "acct-101");
    EXPECT_EQ(new_account_id(0, {}), "acct-0");
}

TEST(CloudAccountRules, ImportedAccountsStayConnectedOnlyWhenKnown) {
    const settings::CloudAccount known = sample_account();
    settings::CloudAccount moved = known;
    // Only the id differs, which shows that equal bucket and key are not enough to be known: the
    // secret belongs to the account's id.
    moved.id = "acct-2";
    std::vector<settings::CloudAccount> imported{known, moved};
    // Both entries arrive marked connected; the call changes the list in place and clears the mark
    // on the unknown one.
    keep_known_connections(imported, {known});
    EXPECT_TRUE(imported[0].connected);
    EXPECT_FALSE(imported[1].connected);
}

TEST(CloudAccountRules, StatusFollowsTheFirstRuleThatApplies) {
    settings::CloudAccount connected = sample_account();
    settings::CloudAccount idle = connected;
    idle.connected = false;
    const AccountCheck checking{AccountCheck::State::Checking, {}, idle, 1};
    const AccountCheck failed{AccountCheck::State::Failed, "no such bucket at this address", idle, 1};
    const AccountCheck ok{AccountCheck::State::Ok, {}, idle, 1};
    using enum AccountStatus::State;
    struct Case {
        const settings::CloudAccount* account;
        const AccountCheck* check;
        AccountStatus expected;
    };
    // A running check shows before anything else, even on a connected account. Next comes the
    // connection, which hides a failed check; then the failure with its own message. A successful
    // check alone does not make an account connected, so it still reads "Not connected".
    for (const Case& c :
         {Case{&connected, &checking, {"Connecting…", NotConnected}},
          Case{&connected, &failed, {"Connected", Connected}},
          Case{&idle, &failed, {"no such bucket at this address", CheckFailed}},
          Case{&idle, &ok, {"Not connected", NotConnected}}, Case{&idle, nullptr, {"Not connected", NotConnected}},
          Case{&connected, nullptr, {"Connected", Connected}}}) {
        SCOPED_TRACE(c.expected.text);
        EXPECT_EQ(account_status(*c.account, c.check), c.expected);
    }
}

TEST(CloudAccountRules, ACheckCountsOnlyForTheAccountAsItWasChecked) {
    settings::CloudAccount account = sample_account();
    account.connected = false;
    AccountChecks checks;
    // The returned number identifies this run; finish needs it back together with the account as
    // it stands when the result arrives.
    const auto first = checks.start(account);
    EXPECT_EQ(checks.find(account.id)->state, AccountCheck::State::Checking);

    // Forgotten (saved, disconnected, removed) and started again: the first result is stale.
    checks.forget(account.id);
    EXPECT_FALSE(checks.finish(account.id, first, account, {}));
    const auto second = checks.start(account);
    // The account is being checked again and looks the same, so only the run number tells the old
    // result from the new one.
    EXPECT_FALSE(checks.finish(account.id, first, account, {}));

    settings::CloudAccount edited = account;
    edited.bucket = "other";
    // A refused result leaves the check running: after the edited and the missing account, the
    // right account can still finish it below.
    EXPECT_FALSE(checks.finish(account.id, second, edited, {}));
    EXPECT_FALSE(checks.finish(account.id, second, std::nullopt, {}));
    EXPECT_TRUE(checks.finish(account.id, second, account, std::unexpected(std::string("denied"))));
    EXPECT_EQ(checks.find(account.id)->message, "denied");
    EXPECT_FALSE(checks.finish(account.id, second, account, {}));  // no longer Checking
}

TEST(CloudAccountRules, ProviderTexts) {
    EXPECT_EQ(provider_texts(settings::CloudProvider::BackblazeB2).secret_field_label, "Secret application key");
    EXPECT_EQ(provider_texts(settings::CloudProvider::BackblazeB2).secret_noun, "application key");
    EXPECT_EQ(provider_texts(settings::CloudProvider::Wasabi).secret_field_label, "Secret key");
    EXPECT_EQ(provider_texts(settings::CloudProvider::AmazonS3).key_id_label, "Access key ID");
    EXPECT_EQ(provider_texts(settings::CloudProvider::S3Compatible).default_endpoint, "https://");
    // This placeholder is meant to be replaced by the user; account_from_editor refuses the
    // address while it is still there.
    EXPECT_NE(provider_texts(settings::CloudProvider::CloudflareR2).default_endpoint.find("<account id>"),
              std::string::npos);
}

}  // namespace
}  // namespace reelwarden::preferences_window
