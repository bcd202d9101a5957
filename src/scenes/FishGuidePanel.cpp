/*
 * Lays out the fish guide and fills it with numbers for the cannon in use. Building makes one cell
 * per fish kind, in kind order, and hands the text references to the view. Switching the panel on
 * runs the refill, which picks a cannon, turns it and the fish table into rows, and writes row k
 * into cell k. The cannon comes from the running game when there is one, otherwise from the saved
 * record and a private gun manager.
 */
#include "scenes/FishGuidePanel.h"

#include "scenes/MenuDialogs.h"
#include "scenes/MenuWidgets.h"

#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "fish/FishController.h"
#include "shell/GameVariables.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using namespace scenes::menu;

/// "14.7" in English, "14,7" in Vietnamese.
std::string Decimal(float value, int places) {
    std::string text = fmt::format("{:.{}f}", value, places);
    // The formatted number has no thousands separators, so the one '.' is the decimal point and
    // nothing else is changed.
    if (!reef::GameVariables::IsEnglish()) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Returns a reference, so the fallback for a missing config service is a static empty table that
// outlives the call.
const reef::Fishes& FishTable() {
    static const reef::Fishes none;
    auto* config = reef::FindService<reef::FirebaseRemoteConfigManager>();
    return config ? config->configFish : none;
}

}  // namespace

// Each source is looked up on every call and may be absent. With neither a cannon nor a record,
// the default number in GuideCannon goes into the clamp below.
reef::GuideCannon FishGuideView::CurrentCannon() const {
    reef::GuideCannon out;
    reef::GunController* gun = reef::FindService<reef::GunController>();
    reef::GunManager* guns = reef::FindService<reef::GunManager>();
    if (!guns) guns = SpareGuns.Get();
    if (gun) {
        out.cannon = gun->GetGunLevel();
    } else if (reef::GameData* record = reef::FindService<reef::GameData>()) {
        // The cannon the next game starts with (GunController::Start reads the record the same way).
        out.cannon = record->GetGamePlayedCount() <= 0 ? 1 : record->GetWeaponIndex();
    }
    // Cannon numbers start at 1 but the manager's indexes start at 0. The clamp must come before
    // the lookups, since it keeps cannon - 1 within 0 to kGunCount - 1 even for an odd saved
    // value.
    out.cannon = std::clamp(out.cannon, 1, reef::GunManager::kGunCount);
    if (guns) {
        // Must precede the reads below: the spare manager sleeps on an inactive object, so this
        // call is what loads its records.
        guns->Init();
        out.power = guns->Gun(out.cannon - 1).Power;
    }
    // The game's cannon holds the damage its bullets roll with; elsewhere the records give it.
    if (gun) out.damage = gun->GetGunDamage();
    else if (guns) out.damage = guns->GetTrueDamage(out.cannon - 1);
    // Without a live cannon the cost follows from the clamped number alone, so this needs no
    // manager.
    out.shotCost = gun ? gun->ShotCost() : reef::GunController::ShotCostOf(out.cannon);
    return out;
}

void FishGuideView::OnEnable() { Refresh(); }

void FishGuideView::Refresh() {
    const reef::GuideCannon cannon = CurrentCannon();
    // The rows are kept in the view, so Rows() matches the texts until the next refresh.
    m_rows = reef::FishGuideRows(FishTable(), cannon);
    const bool english = reef::GameVariables::IsEnglish();
    if (engine::Text* text = CannonText.Get())
        text->SetText(english ? fmt::format("Cannon {}  ·  Power {}  ·  Damage {}  ·  {} gold a shot", cannon.cannon,
                                            cannon.power, Decimal(cannon.damage, 1), cannon.shotCost)
                              : fmt::format("Súng {}  ·  Sức mạnh {}  ·  Sát thương {}  ·  {} vàng mỗi phát",
                                            cannon.cannon, cannon.power, Decimal(cannon.damage, 1), cannon.shotCost));
    // Walks the cells, not the rows: a cell without a row is hidden and left unfilled, and a row
    // beyond the last cell is ignored. An empty table therefore hides the whole grid, and a later
    // refresh with rows shows it again.
    for (size_t k = 0; k < Cells.size(); ++k) {
        Cell& cell = Cells[k];
        const bool known = k < m_rows.size();
        if (GameObject* root = cell.root.Get()) root->SetActive(known);
        if (!known) continue;
        const reef::FishGuideRow& row = m_rows[k];
        // The shark, the mermaid and the marlin pay through their bonus rounds, not a table value.
        const bool bonusRound = row.gold <= 0 && (row.kind == reef::FishController::kShark || row.kind == reef::FishController::kMermaid ||
                                                   row.kind == reef::FishController::kMarlin);
        if (engine::Text* t = cell.gold.Get()) {
            t->SetFontSize(bonusRound ? 17 : 19);
            // The format string is picked at run time by language, so it needs fmt::runtime to
            // pass fmt's compile-time check.
            t->SetText(bonusRound ? std::string(english ? "Bonus round" : "Vòng thưởng")
                                  : fmt::format(fmt::runtime(english ? "Gold {}" : "Vàng {}"), row.gold));
        }
        if (engine::Text* t = cell.hitPoints.Get()) t->SetText(fmt::format(fmt::runtime(english ? "HP {}" : "Máu {}"), row.hitPoints));
        if (engine::Text* t = cell.chance.Get())
            t->SetText(fmt::format(fmt::runtime(english ? "Catch {}%" : "Bắt {}%"), Decimal(row.catchPercent, 1)));
        // A bonus round has no table gold to set against the shot cost, so a dash stands in for
        // the ratio.
        if (engine::Text* t = cell.yield.Get())
            t->SetText(bonusRound ? std::string(english ? "Yield —" : "Lãi —")
                                  : fmt::format(fmt::runtime(english ? "Yield ×{}" : "Lãi ×{}"),
                                                Decimal(row.goldPerGoldSpent, 2)));
    }
}

GameObject& BuildFishGuidePanel(engine::Transform& parent) {
    GameObject& panel = Stretch("FishGuide", parent);
    AddImage(Stretch("Dim", panel.transform()), "shadow", true);
    // The close button holds a Ref and tests it on each press, so it does not rely on the panel
    // still existing.
    engine::Ref<GameObject> self(&panel);
    PanelParts frame = FramedPanel(panel.transform(), "Panel", true, "Fish Guide", "Cẩm Nang Cá", [self] {
        if (GameObject* p = self.Get()) p->SetActive(false);
    });
    auto& view = panel.AddComponent<FishGuideView>();

    GameObject& header = Element("Cannon", *frame.content, {0.5f, 0.5f}, {0, 272}, {1000, 44});
    view.CannonText = &AddLabel(header, "", 28, kGoldText, 3);

    constexpr float kCellW = 142, kCellH = 250;
    for (int kind = 0; kind < reef::GameVariables::FISH_KIND_COUNT; ++kind) {
        // Seven columns centred on column 3, in two rows. Kind 9 gives col 2 and row 1, so it sits
        // at x = -142, y = -128. Any row after the first uses the same y, so the grid has room for
        // 14 kinds.
        const int col = kind % 7, row = kind / 7;
        const Vector2 at{(col - 3) * kCellW, row == 0 ? 128.f : -128.f};
        GameObject& cell = Element(fmt::format("Fish{}", kind), *frame.content, {0.5f, 0.5f}, at, {kCellW - 8, kCellH});
        AddImage(cell, "collection_slot");
        const engine::Sprite* sprite = SpriteNamed(fmt::format("fish_{}_swim_0", kind).c_str());
        Vector2 size{110, 80};
        if (sprite && sprite->PixelSize().x > 0 && sprite->PixelSize().y > 0) {
            const Vector2 native = sprite->PixelSize();
            // The smaller ratio fits the picture into 110 by 80 without distortion: 220 by 100
            // gives k = 0.5 and a size of 110 by 50. Small art is enlarged too. The size test
            // above prevents a division by zero.
            const float k = std::min(110 / native.x, 80 / native.y);
            size = {native.x * k, native.y * k};
        }
        Element("Picture", cell.transform(), {0.5f, 0.5f}, {0, 68}, size).AddComponent<engine::Image>().SetSprite(sprite);
        const FishName& name = FishNames()[static_cast<size_t>(kind)];
        GameObject& nameObject = Element("Name", cell.transform(), {0.5f, 0.5f}, {0, 12}, {kCellW - 14, 34});
        AddLocalizedLabel(nameObject, name.english, name.vietnamese, 19, kBodyText, 2);
        auto line = [&cell](const char* label, float y, engine::Color color) -> engine::Text* {
            GameObject& go = Element(label, cell.transform(), {0.5f, 0.5f}, {0, y}, {kCellW - 14, 28});
            return &AddLabel(go, "", 18, color, 2);
        };
        FishGuideView::Cell parts;
        parts.root = &cell;
        parts.gold = line("Gold", -22, kGoldText);
        parts.hitPoints = line("HitPoints", -48, kBodyText);
        parts.chance = line("Chance", -76, kShellText);
        parts.yield = line("Return", -102, kShellText);
        // Refresh pairs cells with rows by index alone, so cells must be added in kind order.
        view.Cells.push_back(parts);
    }

    GameObject& footer = Element("Legend", *frame.content, {0.5f, 0.5f}, {0, -274}, {1000, 40});
    // As an example, damage 10 against 30 HP gives 10 ÷ 40, a 25% catch. The text is fixed, so a
    // change to the catch formula has to be repeated here in both languages.
    AddLocalizedLabel(footer, "Catch: chance one net catches it = damage ÷ (HP + damage).   Yield: gold back per gold spent.",
                      "Bắt: cơ hội một lưới bắt được = sát thương ÷ (máu + sát thương).   Lãi: vàng nhận mỗi vàng tiêu.",
                      18, kBodyText, 2);

    // The menu has no cannon: the guide reads the records through a manager of its own that
    // stays asleep (never registered, never saving); Init loads it when first asked.
    GameObject& spare = *GameObject::Create("SpareGuns", &panel.transform());
    // Switched off before the manager is added, so that the component never sits on an active
    // object.
    spare.SetActive(false);
    view.SpareGuns = &spare.AddComponent<reef::GunManager>();

    panel.SetActive(false);
    return panel;
}

}  // namespace scenes

namespace scenes {

// The guide hangs from `root`, not from the pause panel's `content`, so that it can cover that
// panel. Only the button that opens it belongs to `content`.
GameObject& AddFishGuideToPause(engine::Transform& root, engine::Transform& content) {
    GameObject& guide = BuildFishGuidePanel(root);
    engine::Ref<GameObject> guideRef(&guide);
    menu::WideButton(content, "Guide", "button_wide_blue", {200, -170}, {360, 120}, "Fish Guide", "Cẩm Nang Cá", 40,
                     [guideRef] {
                         if (GameObject* g = guideRef.Get()) g->SetActive(true);
                     });
    return guide;
}

}  // namespace scenes
