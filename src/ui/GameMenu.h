// GameMenu: the in-level display — level number, coins, enemies left, hit points with a low-HP
// blink, segment progress, the weapon bar and the supply stop.
#pragma once

#include <string>
#include <vector>

#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class GameObject;
class Image;
class ScreenDamage;
class Slider;
class Text;

class GameMenu : public Component {
public:
    struct SegmentProcess {
        Ref<GameObject> bulletRoot;
        Ref<Image> bulletProcessing;
        template <class F>
        static void Describe(F& f) {
            f.Field("bulletRoot", &SegmentProcess::bulletRoot).Field("bulletProcessing", &SegmentProcess::bulletProcessing);
        }
    };
    struct WeaponSlot {
        Ref<Image> icon;
        Ref<GameObject> selectedObj;
        Ref<GameObject> item;
        int index = 0;
        template <class F>
        static void Describe(F& f) {
            f.Field("icon", &WeaponSlot::icon)
                .Field("selectedObj", &WeaponSlot::selectedObj)
                .Field("item", &WeaponSlot::item)
                .Field("index", &WeaponSlot::index);
        }
    };

    Ref<Text> levelText;
    Ref<Text> coinText;
    Ref<Text> enemiesTotalText;
    Ref<Slider> playHPFill;
    RoutineId blinkRoutine;
    Ref<Image> playHPFillImage;
    std::vector<SegmentProcess> segmentList;
    std::vector<int> gunSlotData;
    std::vector<WeaponSlot> weaponSlotList;
    Ref<GameObject> itemRoot;
    Ref<GameObject> supplyPanel;
    Ref<GameObject> guidePanel;
    TemplateRef coinEffect;
    TemplateRef hatEffect;
    TemplateRef shieldEffect;
    int DamageAmount = 10;
    Ref<ScreenDamage> Player;
    // Heard when a hit takes hit points (not at a refill); empty: silent.
    std::string hitSound;
    // The start screen's picture of the gun the soldier fights with: the first slot of the bar.
    Ref<Image> startGunIcon;

    void SetLevelText(int level);
    void SetCoinText(int coin);
    void SetEnemiesTotal(int enemiesTotal);
    void SetPlayerHPFill(float hp);
    void ActiveSegment(int level);
    void ShowProcessingInWave(int waveIndex, float processing);
    void HideSupplyItemRoot();

    // Keeps the start screen's gun picture on the equipped gun while it shows (the shop can be
    // opened from the start screen).
    void Update(float dt) override;

    void ShowSupply(bool show);
    void LoadWeaponSupply();
    void SelectWeapon(int index);
    void GetCoin();
    void GetHat();
    void GetShield();
    void GetHatRW() {}
    void GetShieldRW() {}

    // Left-handed play: every widget of the display, hidden ones too, mirrored left to right.
    void SetMirrored(bool mirrored);
    bool mirrored() const { return mirrored_; }

private:
    bool mirrored_ = false;
    Routine BlinkHPColor();
    Routine HideGuidePanel();
    void SetWeaponSlot(int value, WeaponSlot& slot);
    // The common part of a supply pick; false (and nothing done) when no pick can be taken now.
    bool TakeSupply(const TemplateRef& effect);
};

}  // namespace rl
