// The cross-promotion host of frandle-services: the catalogue and the videos come from the folder
// given with --promo-dir (the development folder by default), with the faults of every endpoint.
#include "tests/platform/store/TempFolder.h"
#include "tests/tools/services/ServicesTestSupport.h"
#include "tools/services/PromoService.h"

#include <filesystem>
#include <fstream>

using namespace ServicesTesting;
using Json = nlohmann::json;

namespace {

// Creates missing parent folders and replaces existing content. The stream is a temporary, closed
// at the end of the statement, so the bytes are on disk before the next request is sent.
void Write(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Each test gets a folder and a server process of its own, so it may change or delete files and
// set faults without affecting the others.
class PromoServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files are written before the server starts, and the folder is handed over through
        // the --promo-dir option.
        Write(m_folder.File(PromoService::CATALOGUE_FILE), "AppList\n{\nAPP \"One\" \"com.x.one\" 1\n}\n");
        // The length has to be given because the content begins with a null byte; built from the
        // literal alone the string would be empty. Two control bytes, eleven characters and 0xff
        // make 14.
        Write(m_folder.File("videos/One.mp4"), std::string("\0\1video bytes\xff", 14));
        Write(m_folder.File("videos/Two Words.mp4"), "two");
        // Sits beside the videos folder, not in it. The word "outside" is the marker that the path
        // test looks for in answers.
        Write(m_folder.File("secret.mp4"), "outside the videos folder");
        ServicesProcess::Options options;
        options.args = { "--secret", SECRET, "--promo-dir", m_folder.Path() };
        std::string error;
        m_server = ServicesProcess::Start(options, &error);
        ASSERT_TRUE(m_server) << error;
    }

    // Declared before the server, and so destroyed after it: the process handle is gone before the
    // folder is.
    TempFolder m_folder;
    std::unique_ptr<ServicesProcess> m_server;
};

TEST_F(PromoServiceTest, CatalogueAndVideosComeFromTheFolderAsTheyAreNow)
{
    // The query string plays no part in finding the file; the later requests leave it out and
    // reach the same catalogue.
    Answer catalogue = Send(*m_server, "GET", "/promo/applist_android_video.txt?attredirects=0&d=1", "");
    EXPECT_EQ(catalogue.status, 200);
    EXPECT_EQ(catalogue.body, "AppList\n{\nAPP \"One\" \"com.x.one\" 1\n}\n");

    const Answer video = Send(*m_server, "GET", "/promo/videos/One.mp4?attredirects=0&d=1", "");
    EXPECT_EQ(video.status, 200);
    EXPECT_EQ(video.body, std::string("\0\1video bytes\xff", 14));
    // %20 has to be decoded to a space before the file is looked up.
    EXPECT_EQ(Send(*m_server, "GET", "/promo/videos/Two%20Words.mp4", "").body, "two");

    // The folder is read at every request.
    Write(m_folder.File(PromoService::CATALOGUE_FILE), "changed");
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").body, "changed");
    std::filesystem::remove(m_folder.File(PromoService::CATALOGUE_FILE));
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").status, 404);

    // Requests are recorded under the path without the query, so the filter finds the one video
    // request although it was sent with parameters.
    const Json requests = m_server->Requests("/promo/videos/One.mp4")["requests"];
    ASSERT_EQ(requests.size(), 1u);
}

TEST_F(PromoServiceTest, VideoNamesStayInsideTheVideosFolder)
{
    // The separators and dots are percent-encoded, so they only turn into a path once the server
    // decodes them: %2F is a slash, %2E a dot, %5C a backslash and %00 a null byte.
    for (const char* path : { "/promo/videos/Missing.mp4", "/promo/videos/..%2Fsecret.mp4", "/promo/videos/%2E%2E%2Fsecret.mp4",
             "/promo/videos/..%5Csecret.mp4", "/promo/videos/x%00.mp4" }) {
        const Answer answer = Send(*m_server, "GET", path, "");
        // Either refusal will do, as the two statuses differ only in whether the name is seen as
        // missing or as malformed. The marker check then makes sure the neighbouring file is not
        // served.
        EXPECT_TRUE(answer.status == 404 || answer.status == 400) << path << " " << answer.status;
        EXPECT_EQ(answer.body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(PromoServiceTest, FaultsApplyToTheCatalogueAndToEveryVideoApart)
{
    // One fault key stands for every video, so both files fail, while the catalogue has its own
    // key and still answers.
    ASSERT_TRUE(m_server->SetFault(PromoService::VIDEOS, { { "status", 503 } }));
    EXPECT_EQ(Send(*m_server, "GET", "/promo/videos/One.mp4", "").status, 503);
    EXPECT_EQ(Send(*m_server, "GET", "/promo/videos/Two%20Words.mp4", "").status, 503);
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").status, 200);

    ASSERT_TRUE(m_server->ClearFaults());
    // With a count of 2, the first two requests get no answer, seen as status 0, and the third is
    // normal again.
    ASSERT_TRUE(m_server->SetFault(PromoService::CATALOGUE, { { "drop", true }, { "count", 2 } }));
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").status, 0);
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").status, 0);
    EXPECT_EQ(Send(*m_server, "GET", "/promo/applist_android_video.txt", "").status, 200);

    ASSERT_TRUE(m_server->SetFault(PromoService::VIDEOS, { { "truncate", true } }));
    // A body that is cut short counts as a failed transfer for the client, so the status is 0 even
    // though the server began to answer.
    EXPECT_EQ(Send(*m_server, "GET", "/promo/videos/One.mp4", "").status, 0);
}

TEST(PromoServiceDefaultTest, TheDevelopmentFolderIsServedWithoutOptions)
{
    ServicesProcess::Options options;
    // Only the secret is given; without --promo-dir the service falls back to its development
    // folder.
    options.args = { "--secret", SECRET };
    std::string error;
    auto server = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(server) << error;
    const Answer catalogue = Send(*server, "GET", "/promo/applist_android_video.txt", "");
    EXPECT_EQ(catalogue.status, 200);
    EXPECT_NE(catalogue.body.find("APP \"Blockaroo\" \"com.frandle.blockaroo\" 1"), std::string::npos);
    const Answer video = Send(*server, "GET", "/promo/videos/Blockaroo.mp4", "");
    EXPECT_EQ(video.status, 200);
    // Only a lower bound is checked, so the video can be replaced freely as long as it stays above
    // 10,000 bytes.
    EXPECT_GT(video.body.size(), 10'000u);
}

} // namespace
