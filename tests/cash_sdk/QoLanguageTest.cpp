/*
 * Checks the text tables of QoLanguage and how labels follow the chosen language. A LanguageText
 * component links a text id to the QoTextTarget on the same object. It is listed in
 * QoLanguage::Labels at once, gets its first text when a frame runs, and is rewritten by
 * SetLanguage where the language has a text for it. Labels and language are shared by all tests,
 * so the fixture resets them after each one.
 */
#include <gtest/gtest.h>

#include "cash_sdk/LanguageText.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/QoTextTarget.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

namespace {

class FakeLabel final : public Component, public QoTextTarget {
public:
    void SetText(const std::string& text) override { m_text = text; }
    std::string GetText() const override { return m_text; }
    // As long as this text is still there, nothing has written to the label.
    std::string m_text { "scene text" };
};

class QoLanguageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        QoLanguage::SetLanguage(QO_LANGUAGE::en);
    }

    // A label object with its text component, as a panel builds them.
    static FakeLabel* MakeLabel(const std::string& textId)
    {
        GameObject* object = GameObject::Create("Label");
        FakeLabel* label = object->AddComponent<FakeLabel>();
        // LanguageText is given only the id, so it has to find the label among the components of
        // its object.
        object->AddComponent<LanguageText>(textId);
        return label;
    }

    Application m_app;
};

TEST_F(QoLanguageTest, TablesHoldEveryIdInBothLanguagesButOne)
{
    const auto& en = QoLanguage::Config().at(QO_LANGUAGE::en);
    const auto& zh = QoLanguage::Config().at(QO_LANGUAGE::zh);
    EXPECT_EQ(en.size(), 24u);
    // RuleTitle has no Chinese text, hence 23 against 24. As the loop finds the other 23 ids in
    // zh, the count also proves that zh has no id of its own.
    EXPECT_EQ(zh.size(), 23u);
    for (const auto& [id, text] : en) {
        EXPECT_FALSE(text.empty()) << id;
        if (id != "CenterCanvas_TargetAmount_RuleTitle") {
            EXPECT_TRUE(zh.count(id)) << id;
        }
    }
    EXPECT_EQ(en.at("CenterCanvas_TargetAmount_MiddleTips"), "$ more to cash out");
    EXPECT_EQ(zh.at("CollectCanvas_NoThanks"), "谢 谢 不 用 了");
    EXPECT_EQ(zh.at("CenterCanvas_FailPanel_PayPalFormatError"), "paypal账号格式不正确，要求格式为 user@example.com");
    EXPECT_EQ(zh.at("CenterCanvas_TargetAmount_RuleContent"), "1. 中文xxxx\n2.xxxx\n3.xxx");
    const std::string rules = en.at("CenterCanvas_TargetAmount_RuleContent");
    EXPECT_EQ(rules.rfind("1. A certain amount", 0), 0u);
    EXPECT_NE(rules.find("level.\n\n2. Cash"), std::string::npos);
    EXPECT_NE(rules.find("standard.\n\n4. We own"), std::string::npos);
    EXPECT_EQ(rules.substr(rules.size() - 17), "is not a sponsor.");
}

TEST_F(QoLanguageTest, SwitchingRewritesEveryLabelAndKeepsTextsTheLanguageLacks)
{
    FakeLabel& title = *MakeLabel("CollectCanvas_TopText");
    FakeLabel& rule = *MakeLabel("CenterCanvas_TargetAmount_RuleTitle");
    EXPECT_EQ(QoLanguage::Labels().size(), 2u);
    EXPECT_EQ(title.GetText(), "scene text"); // the text follows from the first frame
    m_app.Step(0.016f);
    EXPECT_EQ(title.GetText(), "Congratulations");
    EXPECT_EQ(rule.GetText(), "Rule");

    QoLanguage::SetLanguage(QO_LANGUAGE::zh);
    EXPECT_EQ(QoLanguage::GetLanguage(), "zh");
    EXPECT_EQ(title.GetText(), "恭 喜 大 吉");
    // A text the new language lacks leaves the label as it was, although GetText itself gives an
    // empty string for that id.
    EXPECT_EQ(rule.GetText(), "Rule");
    EXPECT_EQ(QoLanguage::GetText("CenterCanvas_TargetAmount_RuleTitle"), "");

    QoLanguage::SetLanguage(QO_LANGUAGE::en);
    EXPECT_EQ(QoLanguage::GetLanguage(), "en");
    EXPECT_EQ(title.GetText(), "Congratulations");
}

TEST_F(QoLanguageTest, ALaterLabelReplacesTheEarlierAndDestroyedLabelsAreForgotten)
{
    // Labels are keyed by text id, so the second one takes the place of the first. The switch then
    // passes the first by, and as no frame has run yet, it still shows its scene text.
    FakeLabel& first = *MakeLabel("CollectCanvas_Adbutton");
    FakeLabel& second = *MakeLabel("CollectCanvas_Adbutton");
    QoLanguage::SetLanguage(QO_LANGUAGE::zh);
    EXPECT_EQ(first.GetText(), "scene text");
    EXPECT_EQ(second.GetText(), "收 集");
    GameObject::Destroy(&second.GetGameObject());
    m_app.Step(0.016f);
    EXPECT_EQ(QoLanguage::Labels().count("CollectCanvas_Adbutton"), 0u);
    QoLanguage::SetLanguage(QO_LANGUAGE::en); // no dangling label is touched
}

} // namespace
