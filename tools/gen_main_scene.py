import json
def obj(name, comps=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o
def comp(t, **fields):
    return {"type": t, "fields": fields} if fields else {"type": t}
def ref(p, c=None):
    r = {"ref": p}
    if c: r["component"] = c
    return r
def text(name, txt, anchor, offset, size, fs=28, **kw):
    return obj(name, [comp("Text", text=txt, anchor=anchor, offset=offset, size=size, fontSize=fs)], **kw)
def image(name, anchor, offset, size, color, fill=1.0, method="Simple", sprite="", **kw):
    f = dict(anchor=anchor, offset=offset, size=size, color=color, fillAmount=fill, fillMethod=method)
    if sprite: f["sprite"] = sprite
    return obj(name, [comp("Image", **f)], **kw)
def button(name, label, anchor, offset, size, target, component, op, arg=None, **kw):
    b = {"target": ref(target), "component": component, "operation": op}
    if arg is not None: b.update(arg=arg, hasArg=True)
    return obj(name, [comp("Button", anchor=anchor, offset=offset, size=size, onClick=[b])],
               [text("Label", label, anchor, offset, size, 26)], **kw)

ui = "UI"
segments = []
for i in range(5):
    segments.append(obj(f"Segment{i}", [comp("Image", anchor=[0.5,1], offset=[-120+60*i,-40], size=[50,12], color=[0.2,0.2,0.2,0.8])],
        [image("Fill", [0.5,1], [-120+60*i,-40], [50,12], [1,0.8,0.1,1], 0.0, "Horizontal")]))
slots = []
for i in range(4):
    x = -300 + 200*i
    slots.append(button(f"WeaponSlot{i}", "", [0.5,0], [x,70], [160,90], "UI/GameMenu", "GameMenu", "SelectWeapon", i) )
    slots[-1]["children"] += [image("Icon", [0.5,0], [x,70], [120,60], [0.8,0.8,0.8,1], sprite="gun0"),
                              image("Selected", [0.5,0], [x,25], [160,8], [1,0.9,0.2,1], active=False)]
gamemenu = obj("GameMenu", [comp("GameMenu",
        levelText=ref("UI/GameMenu/LevelText"), coinText=ref("UI/GameMenu/CoinText"),
        enemiesTotalText=ref("UI/GameMenu/EnemiesText"), playHPFill=ref("UI/GameMenu/HP"),
        playHPFillImage=ref("UI/GameMenu/HP/Fill"),
        segmentList=[{"bulletRoot": ref(f"UI/GameMenu/Segments/Segment{i}"), "bulletProcessing": ref(f"UI/GameMenu/Segments/Segment{i}/Fill")} for i in range(5)],
        weaponSlotList=[{"icon": ref(f"UI/GameMenu/WeaponBar/WeaponSlot{i}/Icon"), "selectedObj": ref(f"UI/GameMenu/WeaponBar/WeaponSlot{i}/Selected"),
                         "item": ref(f"UI/GameMenu/WeaponBar/WeaponSlot{i}"), "index": 0} for i in range(4)],
        itemRoot=ref("UI/GameMenu/Items"), supplyPanel=ref("UI/GameMenu/Items"), guidePanel=ref("UI/GameMenu/Guide"),
        DamageAmount=10, Player=ref("UI/DamageFlash"))],
    [text("LevelText", "LEVEL 1", [0,1], [110,-35], [200,40]),
     text("CoinText", "0", [1,1], [-110,-35], [200,40]),
     text("EnemiesText", "0", [0.5,1], [0,-80], [120,40]),
     obj("HP", [comp("Slider", anchor=[0,1], offset=[170,-80], size=[300,22], value=1.0)],
         [image("Fill", [0,1], [170,-80], [300,22], [0,1,0,1], 1.0, "Horizontal")]),
     obj("Segments", children=segments),
     obj("WeaponBar", children=slots),
     obj("Items", children=[
        button("CoinItem", "COIN +20", [1,0.5], [-90,120], [150,70], "UI/GameMenu", "GameMenu", "GetCoin"),
        button("HatItem", "HELMET", [1,0.5], [-90,30], [150,70], "UI/GameMenu", "GameMenu", "GetHat"),
        button("ShieldItem", "SHIELD", [1,0.5], [-90,-60], [150,70], "UI/GameMenu", "GameMenu", "GetShield")]),
     obj("Guide", [comp("Image", anchor=[0.5,0.5], size=[640,120], color=[0,0,0,0.6], raycastTarget=False)],
         [text("Text", "HOLD TO STAND UP AND FIRE - DRAG TO AIM - LIFT TO TAKE COVER", [0.5,0.5], [0,0], [620,100], 22)], active=False)])
startmenu = obj("StartMenu", [comp("Image", anchor=[0.5,0.5], size=[420,260], color=[0,0,0,0.55], raycastTarget=False)],
    [text("Title", "RIDGELINE", [0.5,0.5], [0,70], [400,60], 48),
     button("PlayButton", "TAP TO PLAY", [0.5,0.5], [0,-40], [300,80], "", "GameManager", "TapToPlay")], active=False)
winmenu = obj("WinMenu", [comp("Image", anchor=[0.5,0.5], size=[460,300], color=[0,0.1,0,0.7], raycastTarget=False)],
    [text("Title", "LEVEL COMPLETE", [0.5,0.5], [0,90], [440,60], 40),
     button("NextButton", "NEXT LEVEL", [0.5,0.5], [-110,-70], [200,70], "", "GameManager", "NextLevel"),
     button("X5Button", "X5 REWARD", [0.5,0.5], [110,-70], [200,70], "", "GameManager", "X5Reward")], active=False)
losemenu = obj("LoseMenu", [comp("Image", anchor=[0.5,0.5], size=[460,300], color=[0.15,0,0,0.7], raycastTarget=False)],
    [text("Title", "YOU DIED", [0.5,0.5], [0,90], [440,60], 40),
     button("ContinueButton", "CONTINUE", [0.5,0.5], [-110,-70], [200,70], "", "GameManager", "ContinuesToPlay"),
     button("ReplayButton", "REPLAY", [0.5,0.5], [110,-70], [200,70], "", "GameManager", "NextLevel")], active=False)
curtain = obj("Curtain", [comp("Image", anchor=[0.5,0.5], size=[4000,4000], color=[0,0,0,1], raycastTarget=False)], active=False)

sounds = [("Bomb","sounds/explosion"),("CarBomb","sounds/car_explosion"),("Victory","sounds/win"),("Lose","sounds/lose"),("Supply","sounds/supply")]
guns = ["sounds/shot_rifle","sounds/shot_smg","sounds/shot_shotgun","sounds/shot_sniper","sounds/shot_mg","sounds/shot_rocket"]
audio = obj("Audio", children=[obj(n, [comp("AudioSource", clip=c)]) for n,c in sounds] +
                              [obj(f"Gun{i}", [comp("AudioSource", clip=c)]) for i,c in enumerate(guns)])

soldier = obj("Soldier", [
        comp("Player", shootController=ref("Soldier", "ShootController"), animatorController=ref("Soldier", "AnimatorController"),
             nav=ref("Soldier", "NavAgent"), playerCollider=ref("Soldier", "BoxCollider"), currentWeaponID=0,
             shieldBar=ref("Soldier/SupplyBar", "PlayerHealthBar"),
             shootAnim="shoot", idleAnim="idle", runAnim="run", winAnim="win", dieAnim="die", coverAnim="cover", standCarAnim="standcar"),
        comp("ShootController"), comp("AnimatorController", animator=ref("Soldier", "Animator")), comp("Animator"),
        comp("NavAgent", speed=4.0, stoppingDistance=0.3),
        comp("BoxCollider", size=[1,0.75,1], center=[0,0.9,0], isTrigger=True)],
    [obj("SupplyBar", [comp("PlayerHealthBar", greenBar=ref("Green"), redBar=ref("Red"), hatIcon=ref("HatIcon"))],
         [image("Green", [0.5,0.5], [0,130], [80,8], [0,1,0,1], 1.0, "Horizontal"),
          image("Red", [0.5,0.5], [0,118], [80,8], [1,0,0,1], 1.0, "Horizontal"),
          image("HatIcon", [0.5,0.5], [-50,124], [16,16], [0.9,0.9,0.2,1])], active=False)],
    tag="Player", position=[0,0,0])
# Player's SupplyBar refs are relative to the scene root: fix paths
soldier["children"][0]["components"][0]["fields"] = {"greenBar": ref("Soldier/SupplyBar/Green"), "redBar": ref("Soldier/SupplyBar/Red"), "hatIcon": ref("Soldier/SupplyBar/HatIcon")}

camera = obj("CamRoot", children=[
    obj("MainCamera", [comp("GameCamera"), comp("CameraBehaviour", readyCameraTrans=ref("CamRoot/Markers/Ready"),
        fpsCameraTrans=ref("CamRoot/Markers/Fps"), tpsCameraTrans=ref("CamRoot/Markers/Tps"), winCameraTrans=ref("CamRoot/Markers/Win"),
        jeepShootCameraTrans=ref("CamRoot/Markers/Jeep"), dieCameraTrans=ref("CamRoot/Markers/Die"), gameCamera=ref("CamRoot/MainCamera", "GameCamera"))],
        position=[0,2.2,-4]),
    obj("Markers", children=[obj("Ready", position=[0,3,-8]), obj("Fps", position=[0,1.6,0]), obj("Tps", position=[0,2.2,-3.5]),
                             obj("Win", position=[0,2.0,3.5]), obj("Jeep", position=[0,3,-2]), obj("Die", position=[0,5,-4])])])

game = obj("Game", [
    comp("GameManager", cameraBehavior=ref("CamRoot/MainCamera", "CameraBehaviour"), player=ref("Soldier", "Player"),
         camScript=ref("CamRoot/MainCamera", "GameCamera"), openScene=ref("", "OpenScene"), totalLevel=1,
         uiManager=ref("", "UIManager"), supplyManager=ref("", "SupplyManager"), winEffect=ref("WinEffect"), camRoot=ref("CamRoot")),
    comp("SupplyManager", slot=[0,0,0,0,0], hasShied=0, hasHat=0),
    comp("UIManager", gameMenu=ref("UI/GameMenu", "GameMenu"), startMenu=ref("UI/StartMenu"), winMenu=ref("UI/WinMenu"), loseMenu=ref("UI/LoseMenu")),
    comp("OpenScene", curtain=ref("UI/Curtain"), duration=0.5),
    comp("AudioManager", bombAudio=ref("Audio/Bomb","AudioSource"), carBomb=ref("Audio/CarBomb","AudioSource"), vitory=ref("Audio/Victory","AudioSource"),
         lose=ref("Audio/Lose","AudioSource"), supply=ref("Audio/Supply","AudioSource"), gunAudio=[ref(f"Audio/Gun{i}","AudioSource") for i in range(len(guns))])],
  [audio, camera, soldier, obj("WinEffect", active=False),
   obj(ui, children=[gamemenu, startmenu, winmenu, losemenu, curtain, obj("DamageFlash", [comp("ScreenDamage")])])])
json.dump(game, open("/work/main/resources/scenes/main.json","w"), indent=1)
