import json, sys
def obj(name, comps=None, children=None, **kw):
    o = {"name": name}; o.update(kw)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o
def comp(t, **fields): return {"type": t, "fields": fields} if fields else {"type": t}
def ref(p, c=None):
    r = {"ref": p}
    if c: r["component"] = c
    return r
def floor(name, pos, size):
    return obj(name, [comp("BoxCollider", size=size), comp("NavMeshSource", walkable=True)], position=pos)
def crate(name, pos, size=[2,1.2,2]):
    return obj(name, [comp("BoxCollider", size=size), comp("NavMeshSource", walkable=False)], position=[pos[0], size[1]/2, pos[1]])
def point(name, pos, tag=None):
    o = obj(name, position=pos)
    if tag: o["tag"] = tag
    return o

level = obj("Level1", [comp("GameLevelData", currentLevelType="PLAYER_RUN", reward=150, playerHP=100,
        levelSegmentList=[{"enemyWaves": [ref("Segment0/Wave0", "EnemyWave")]}, {"enemyWaves": [ref("Segment1/Wave0", "EnemyWave")]}],
        playerPathList=[{"path": [ref("Paths/Path0/P0"), ref("Paths/Path0/P1")]},
                        {"path": [ref("Paths/Path1/P0"), ref("Paths/Path1/P1"), ref("Paths/Path1/P2")]}])],
  [obj("Ground", children=[floor("Floor", [0,-0.5,15], [40,1,60])]),
   obj("Cover", children=[crate("Crate0", [0,4]), crate("Crate1", [0,13.2], [3,1.1,0.8]), crate("Crate2", [7,20], [0.8,1.1,3])]),
   obj("Paths", children=[
       obj("Path0", children=[point("P0", [0,0,8]), point("P1", [0,0,12])]),
       obj("Path1", children=[point("P0", [0,0,16]), point("P1", [0,0,20], "TurnRight"), point("P2", [5.5,0,20])])]),
   obj("Segment0", children=[obj("Wave0", [comp("EnemyWave", enemyGenPoint=[], enemyPatrolPoint=[ref("Segment0/Wave0/Patrol0", None)], enemyModelList=[], delayGenerate=1.0)],
        [obj("Patrol0", [comp("EnemyPoint")], position=[0,0,26])])]),
   obj("Segment1", children=[obj("Wave0", [comp("EnemyWave", enemyGenPoint=[], enemyPatrolPoint=[ref("Segment1/Wave0/Patrol0")], enemyModelList=[], delayGenerate=1.0)],
        [obj("Patrol0", [comp("EnemyPoint")], position=[16,0,20])])])])
json.dump(level, open("/work/main/resources/levels/Level1.json","w"), indent=1)
