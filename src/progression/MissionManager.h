#pragma once
// The missions panel of the game scene: one row per task of the current pair (its picture, "Catch
// n" or "Use n", and "(p/g)"), and the pair's rewards. The rows are made when the panel shows and
// removed when it hides; a pair whose two kinds match is mended by the task list first (it never
// shows fewer than two rows).
//
// Registers in the ServiceManager while it exists. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

/// One row of the panel.
class Mission : public engine::Component {
public:
    engine::Ref<engine::Text> Label, Progress;
    engine::Ref<engine::Image> Picture;

    /// Fills the row: "{Catch|Use} {goal}" in the current language, "({progress}/{goal})" and
    /// the task's picture.
    void InitTask(int id, const engine::Sprite* image, int progress, int currentProgress);
    /// The words of the current language.
    static const char* CatchWord();
    static const char* UseWord();

    int id = -1;
};

class MissionManager : public engine::Component {
public:
    /// Where the two rows go and the template they are made from.
    engine::Ref<engine::GameObject> RowParent;
    std::string RowTemplate;
    /// One picture per task id (fish 0 to 12, then the items, the laser, gold and shells).
    std::vector<const engine::Sprite*> GameSprites;
    /// The reward texts and their panels (a lone one sits where the gold panel is laid out).
    engine::Ref<engine::Text> GoldText, ShellText;
    engine::Ref<engine::GameObject> GoldPanel, ShellPanel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Builds the rows and reward texts from the current pair.
    void Refresh();
    /// The rows on show (two while the panel is up).
    const std::vector<engine::Ref<Mission>>& Rows() const { return m_rows; }

private:
    void ClearRows();

    std::vector<engine::Ref<Mission>> m_rows;
    bool m_registered = false;
    /// Where the gold and shell panels are laid out.
    bool m_laidOut = false;
    float m_goldX = 0, m_shellX = 0;
};

}  // namespace reef
