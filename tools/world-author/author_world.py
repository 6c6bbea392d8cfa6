#!/usr/bin/env python3
"""Expands a compact world layout (tools/world-author/worldN.json) into the
scene file the game reads (assets/scenes/worldN.json).

The layout names each zone's rectangle, the side it is entered from and left
by, where its buildings and pads stand and how it looks; this tool places
everything else the same way every time: ground and toxic cover, laser gate,
toxic border, attack pad, spawn point, generators with their pads, enemy
bases with guard rings and unit paths, turret pads, the payload's track and
its stops, walls with openings, the mother base, scenery and light.

The HUD, cameras and power-up rig are the same in every world: they are
copied from world 1's scene (by object name), so run this again after those
change there. Output is deterministic (seeded scatter, fixed key order).

    tools/world-author/author_world.py tools/world-author/world2.json
    tools/world-author/author_world.py --all      # every layout in the folder
"""
import argparse
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"
LAYOUTS = Path(__file__).resolve().parent

# Objects every world shares with world 1, copied as they stand.
SHARED_OBJECTS = ["MainCamera", "UICamera", "Joystick", "HeroHud", "WorldUi", "TurretUnlockPopup",
                  "#world-weapon-showcase", "WeaponPopup", "WaveManager", "Ground", "PowerUps", "DroneRig", "PowerUpHud"]

OPENING = 10.0      # width of the way between two zones
GAP = 2.0           # corridor between two zones' edges
TRACK_SECONDS = 60.0
SIDES = {"N": (0.0, 1.0), "S": (0.0, -1.0), "E": (1.0, 0.0), "W": (-1.0, 0.0)}
OPPOSITE = {"N": "S", "S": "N", "E": "W", "W": "E"}
YAW = {"N": 0.0, "E": 90.0, "S": 180.0, "W": 270.0}  # turns +z to face the side


class LayoutError(Exception):
    pass


def r3(v):
    return [round(float(c), 3) for c in v]


def mesh(shape, color, emission=None, extra=None):
    fields = {"shape": shape, "color": color}
    if emission:
        fields["emission"] = emission
    if extra:
        fields.update(extra)
    return {"type": "MeshRenderer", "fields": fields}


def obj(name, position=None, scale=None, rotation=None, components=None, children=None, oid=None, **more):
    o = {"name": name}
    if oid:
        o["id"] = oid
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if scale is not None:
        t["scale"] = r3(scale)
    if rotation is not None:
        t["rotation"] = r3(rotation)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(more)
    return o


def placed(template, name, position, scale=None, rotation=None, overrides=None):
    o = {"name": name, "template": template, "transform": {"position": r3(position)}}
    if scale is not None:
        o["transform"]["scale"] = r3(scale)
    if rotation is not None:
        o["transform"]["rotation"] = r3(rotation)
    if overrides:
        o["overrides"] = overrides
    return o


def colour_override(path, color, emission=None):
    fields = {"color": color}
    if emission:
        fields["emission"] = emission
    return {"path": path, "components": [{"type": "MeshRenderer", "fields": fields}]}


# ---------------------------------------------------------------- the track
# The payload's track is smoothed by the engine as a centripetal Catmull-Rom
# curve sampled every 0.1 units; the stops' track seconds are measured on the
# same curve, so each stop is an anchor and its distance is exact.

def _catmull(p0, p1, p2, p3, u):
    def knot(t, a, b):
        return t + max(math.sqrt(math.dist(a, b)), 1e-4)
    t0 = 0.0
    t1 = knot(t0, p0, p1)
    t2 = knot(t1, p1, p2)
    t3 = knot(t2, p2, p3)
    t = t1 + (t2 - t1) * u

    def lerp(ta, tb, a, b, tt):
        return [((tb - tt) * a[i] + (tt - ta) * b[i]) / (tb - ta) for i in range(3)]
    a1 = lerp(t0, t1, p0, p1, t)
    a2 = lerp(t1, t2, p1, p2, t)
    a3 = lerp(t2, t3, p2, p3, t)
    b1 = lerp(t0, t2, a1, a2, t)
    b2 = lerp(t1, t3, a2, a3, t)
    return lerp(t1, t2, b1, b2, t)


def anchor_distances(points):
    """Distance along the smoothed curve at each anchor, and the total."""
    pts = [list(p) for p in points]
    n = len(pts)

    def at(i):
        if i < 0:
            return [2 * pts[0][k] - pts[1][k] for k in range(3)]
        if i >= n:
            return [2 * pts[n - 1][k] - pts[n - 2][k] for k in range(3)]
        return pts[i]
    dist = [0.0]
    total = 0.0
    for s in range(n - 1):
        p0, p1, p2, p3 = at(s - 1), at(s), at(s + 1), at(s + 2)
        steps = max(1, math.ceil(math.dist(p1, p2) / 0.1))
        prev = p1
        for k in range(1, steps + 1):
            v = p2 if k == steps else _catmull(p0, p1, p2, p3, k / steps)
            total += math.dist(prev, v)
            prev = v
        dist.append(total)
    return dist, total


# ---------------------------------------------------------------- geometry

class Zone:
    """One area: a rectangle on the ground, entered from one side and left by another."""

    def __init__(self, number, desc):
        self.number = number
        self.desc = desc
        self.cx, self.cz = desc["centre"]
        self.w, self.d = desc["size"]
        self.entry = desc.get("entry")
        self.exit = desc.get("exit")
        self.exit_at = float(desc.get("exitAt", 0.0))  # offset of the way out along the exit edge

    def rel(self, p):
        return [self.cx + p[0], 0.0, self.cz + p[1]]

    def half(self, side):
        return (self.d if side in "NS" else self.w) / 2.0

    def edge_centre(self, side):
        dx, dz = SIDES[side]
        return [self.cx + dx * self.w / 2.0, 0.0, self.cz + dz * self.d / 2.0]

    def along(self, side):
        """Unit vector along an edge (right-hand as seen walking out through it)."""
        dx, dz = SIDES[side]
        return (dz, -dx) if side in "NS" else (-dz, dx)

    def edge_length(self, side):
        return self.w if side in "NS" else self.d

    def contains(self, x, z, margin=0.0):
        return (abs(x - self.cx) < self.w / 2.0 - margin) and (abs(z - self.cz) < self.d / 2.0 - margin)

    def min(self):
        return (self.cx - self.w / 2.0, self.cz - self.d / 2.0)

    def max(self):
        return (self.cx + self.w / 2.0, self.cz + self.d / 2.0)


def opening_point(zone, side, offset):
    """Centre of the way out through `side` at `offset` along the edge."""
    e = zone.edge_centre(side)
    ax, az = axis_along(side)
    return [e[0] + ax * offset, 0.0, e[2] + az * offset]


def axis_along(side):
    return (1.0, 0.0) if side in "NS" else (0.0, 1.0)


def inward(side):
    dx, dz = SIDES[side]
    return (-dx, -dz)


def step(p, direction, amount):
    return [p[0] + direction[0] * amount, p[1], p[2] + direction[1] * amount]


# ---------------------------------------------------------------- builders

class World:
    def __init__(self, layout, shared):
        self.L = layout
        self.world = layout["world"]
        self.look = layout["look"]
        self.zones = [Zone(i, a) for i, a in enumerate(layout["areas"])]
        self.shared = shared
        self.rng = random.Random(layout.get("seed", self.world * 7919))
        self.buildings = []
        self.openings = []  # (zone index k: way from k-1 into k) -> point on k-1's exit edge
        self.check_chain()

    # --- the chain of zones

    def check_chain(self):
        zs = self.zones
        if len(zs) < 2:
            raise LayoutError("a world needs the start and at least one zone")
        for k in range(1, len(zs)):
            a, b = zs[k - 1], zs[k]
            if b.entry != OPPOSITE[a.exit]:
                raise LayoutError(f"area {k}: entered from {b.entry} but area {k - 1} leaves by {a.exit}")
            gap_expected = a.half(a.exit) + GAP + b.half(b.entry)
            dx, dz = SIDES[a.exit]
            got = (b.cx - a.cx) * dx + (b.cz - a.cz) * dz
            if abs(got - gap_expected) > 1e-3:
                raise LayoutError(f"area {k}: centre should be {gap_expected} from area {k - 1} across the way (is {got})")
            p = opening_point(a, a.exit, a.exit_at)
            ax, az = axis_along(a.exit)
            for z in (a, b):
                e = z.edge_centre(a.exit if z is a else b.entry)
                off = (p[0] - e[0]) * ax + (p[2] - e[2]) * az
                if abs(off) + OPENING / 2.0 + 1.0 > z.edge_length(a.exit) / 2.0:
                    raise LayoutError(f"area {k}: the way from area {k - 1} misses area {z.number}'s edge")
            self.openings.append(p)
            # Toxic ground is the half-plane behind a border: no earlier zone may lie in it.
            fx, fz = inward(b.entry)
            line = opening_point(b, b.entry, 0.0)
            for earlier in zs[:k]:
                for cx in (earlier.min()[0], earlier.max()[0]):
                    for cz in (earlier.min()[1], earlier.max()[1]):
                        if (cx - line[0]) * fx + (cz - line[2]) * fz > 0.5:
                            raise LayoutError(f"area {earlier.number} lies behind the toxic border of area {k}")
        last = zs[-1]
        if last.exit != "N":
            # the world-end camera looks north at the mother base
            raise LayoutError("the last area must lead north to the mother base")
        self.final_exit = opening_point(last, last.exit, last.exit_at)

    def ids(self, k):
        return f"area{k}", f"w{self.world}a{k}"

    # --- pieces of a zone

    def lower_ground(self, z):
        k = z.number
        colours = self.look["lowerGround"]
        return obj("LowerGround", [0, 0.01, 0], [z.w, 0.1, z.d], components=[mesh("Cube", colours[k % len(colours)])],
                   oid=f"area{k}-lower")

    def upper_ground(self, z):
        t = self.look["toxic"]
        return obj("UpperGround", [0, 0.03, 0], [z.w, 0.1, z.d], components=[mesh("Cube", t["cover"], t["coverGlow"])],
                   oid=f"area{z.number}-upper")

    def gate(self, z):
        k = z.number
        p = opening_point(z, z.exit, z.exit_at)
        p = step(p, inward(z.exit), 0.5)
        width = OPENING + 2.0
        beams = []
        for i, x in enumerate((-width / 3.0, 0.0, width / 3.0), start=1):
            beams.append(obj(f"Beam{i}", [x, 1.2, 0], [width / 3.0 - 0.4, 0.15, 0.15],
                             components=[mesh("Cube", "#FF3030", "#FF2020")], oid=f"area{k}-beam{i}"))
        children = [obj("Posts", [0, 1, 0], [width, 0.3, 0.6], components=[mesh("Cube", self.look["gatePosts"])])] + beams
        return obj("LaserGate", [p[0] - z.cx, 0, p[2] - z.cz], rotation=[0, YAW[z.exit], 0],
                   components=[{"type": "BoxCollider", "fields": {"size": [width, 3, 1]}}], children=children,
                   oid=f"area{k}-gate")

    def border(self, z):
        k = z.number
        e = z.edge_centre(z.entry)
        p = step(e, inward(z.entry), 1.0)
        width = z.edge_length(z.entry)
        t = self.look["toxic"]
        return obj("ToxicBorder", [p[0] - z.cx, 0, p[2] - z.cz], rotation=[0, YAW[OPPOSITE[z.entry]], 0],
                   components=[{"type": "ToxicArea", "id": f"area{k}-toxic",
                                "fields": {"areaType": "TOXIC_AREA", "parentArea": f"#area{k}"}},
                               {"type": "BoxCollider", "fields": {"size": [width, 3, 2], "isTrigger": True}}],
                   children=[obj("Stripe", [0, 0.08, 0], [width, 0.05, 0.6], components=[mesh("Cube", t["stripe"], t["stripeGlow"])])])

    def attack_pad(self, z):
        """The pad that starts zone z's fight stands in the zone before, by the way in."""
        k = z.number
        before = self.zones[k - 1]
        way = self.openings[k - 1]
        lateral = float(before.desc.get("attackPadSide", 6.0))
        ax, az = axis_along(before.exit)
        p = step(way, inward(before.exit), 5.5)
        p = [p[0] + ax * lateral, 0.0, p[2] + az * lateral]
        if not before.contains(p[0], p[2], 2.0):
            raise LayoutError(f"area {k}: its attack pad falls outside area {k - 1}")
        return obj("AttackPad", [p[0] - z.cx, 0.0, p[2] - z.cz],
                   components=[{"type": "BuildingArea", "id": f"area{k}-attack",
                                "fields": {"areaType": "ATTACK_AREA", "parentArea": f"#area{k}", "waitTime": 1.5,
                                           "waitTimeSlider": f"#area{k}-attack-ring", "areaBorder": f"#area{k}-attack-ring"}},
                               {"type": "BoxCollider", "fields": {"size": [4, 2, 4], "isTrigger": True}}],
                   children=[obj("Ring", [0, 0.16, 0], components=[{"type": "WaitRing", "fields": {"radius": 1.95, "width": 0.3}}],
                                 oid=f"area{k}-attack-ring"),
                             obj("Disc", [0, 0.12, 0], [4, 0.05, 4], components=[mesh("Cylinder", "#FF7A1A")])])

    def generator(self, z, index, desc):
        k = z.number
        gid = f"w{self.world}a{k}-generator" + ("" if index == 0 else str(index + 1))
        building = 100 + k + 10 * index
        gx, gz = desc["at"]
        px, pz = desc.get("pad", [-3.5 if gx > 0 else 3.5, -1.0])
        prices = self.L["prices"]
        coins = int(prices["generatorCoins"][k - 1])
        tokens = int(prices["generatorTokens"][k - 1])
        fields = {"buildingId": building, "buildingType": "GENERATOR", "currentState": "LOCKED", "unlockCoins": coins,
                  "isBuildingUnlockable": True, "allBuildingArea": [f"#{gid}-pad"], "forceField": f"#{gid}-dome",
                  "forceFieldMaxScale": 22.0, "generatorMeshRenderer": f"#{gid}-model", "forceFieldCollider": f"#{gid}-dome",
                  "electricity": f"#{gid}-sparks", "indicator": f"#{gid}-indicator", "emissionColorLocked": "#1A1A1A",
                  "emissionColorOpen": self.look["generatorGlow"]}
        if tokens:
            fields["unlockTokens"] = tokens
        self.buildings.append(f"#{gid}")
        return obj(gid, [gx, 0, gz],
                   components=[{"type": "Generator", "id": gid, "startOrder": -10, "fields": fields},
                               {"type": "BoxCollider", "fields": {"size": [2, 3, 2]}}],
                   children=[
                       obj("Model", [0, 1.9, 0], [1.35, 1.5, 1.35], components=[mesh("Capsule", self.look["generator"])], oid=f"{gid}-model"),
                       {"template": "GeneratorPylon", "transform": {"position": [0, 0, 0]}},
                       obj("Dome", [0, 0, 0], [0, 0, 0], oid=f"{gid}-dome", tag="GeneratorForceField",
                           components=[mesh("Sphere", self.look["dome"], extra={"fresnelPower": 2.5}),
                                       {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": True}}]),
                       obj("Sparks", [0, 2, 0], oid=f"{gid}-sparks", active=False,
                           components=[{"type": "ParticleSystem", "fields": {
                               "additive": True, "startColor": self.look["sparks"], "rateOverTime": 40, "startLifetime": [0.25, 0.6],
                               "startSpeed": [1.5, 4.0], "startSize": [0.12, 0.28], "shape": "Sphere", "shapeRadius": 0.7,
                               "gravityModifier": 0.2, "fadeOut": True, "maxParticles": 60}}]),
                       obj("Indicator", [0, 4, 0], oid=f"{gid}-indicator", active=False,
                           components=[{"type": "WaypointIndicator", "fields": {"color": "#009E73", "icon": "Bolt", "worldOffset": [0, 0, 0]}}]),
                       obj("UnlockPad", [px, 0, pz],
                           components=[{"type": "BuildingArea", "id": f"{gid}-pad", "fields": {
                               "areaType": "UNLOCK_AREA", "parentBuilding": f"#{gid}", "waitTime": 1.0, "waitTimeSlider": f"#{gid}-ring",
                               "coinLabel": f"#{gid}-coins", "areaBorder": f"#{gid}-ring"}},
                               {"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": True}}],
                           children=[obj("Disc", [0, 0.12, 0], [3, 0.05, 3], components=[mesh("Cylinder", "#FFF08A")]),
                                     obj("Ring", [0, 0.16, 0], components=[{"type": "WaitRing", "fields": {"radius": 1.45, "width": 0.24, "color": "#0072B2"}}],
                                         oid=f"{gid}-ring"),
                                     obj("CoinLabel", [0, 0.2, 0.0], components=[{"type": "WorldLabel", "fields": {"color": "#181C24"}}],
                                         oid=f"{gid}-coins")])])

    def enemy_base(self, z, index, desc):
        k = z.number
        bid = f"w{self.world}a{k}-base{index + 1}"
        bx, bz = desc["at"]
        world_base = z.rel([bx, bz])
        # Units leave on the side facing the way in, walk out through it and
        # stop 3.5 units short of the payload waiting in the zone before.
        way = self.openings[k - 1]
        inside = step(way, inward(OPPOSITE[z.entry]), -0.0)
        fx, fz = inward(z.entry)
        to_way = [inside[0] - world_base[0], inside[2] - world_base[2]]
        n = math.hypot(*to_way) or 1.0
        spawn = [to_way[0] / n * 3.5, 0.0, to_way[1] / n * 3.5]
        pts = [spawn]
        for v in desc.get("via", []):
            w = z.rel(v)
            pts.append([w[0] - world_base[0], 0.0, w[2] - world_base[2]])
        lane = float(desc.get("lane", 0.0))
        ax, az = axis_along(z.entry)
        for depth in (3.0, -2.0):
            q = step(way, (fx, fz), depth)
            q = [q[0] + ax * lane, 0.0, q[2] + az * lane]
            pts.append([q[0] - world_base[0], 0.0, q[2] - world_base[2]])
        stop = self.stops[k - 1]
        last = [pts[-1][0] + world_base[0], pts[-1][2] + world_base[2]]
        dx, dz = stop[0] - last[0], stop[2] - last[1]
        dn = math.hypot(dx, dz) or 1.0
        end = [stop[0] - dx / dn * 3.5, stop[2] - dz / dn * 3.5]
        pts.append([end[0] - world_base[0], 0.0, end[1] - world_base[2]])
        look = self.look
        self.buildings.append(f"#{bid}")
        children = [obj("Model", [0, 1.0, 0], [4, 2, 4], components=[mesh("Cube", look["baseBody"])]),
                    obj("Tower", [0, 6.6, 0], [2.2, 2.0, 2.2], components=[mesh("Cone", look["baseTower"], look["baseTowerGlow"])]),
                    {"template": "EnemyBaseTower", "transform": {"position": [0, 0, 0]}}]
        children += self.base_dressing(z, world_base, index)
        children += [obj("Indicator", [0, 7, 0], oid=f"{bid}-indicator", active=False,
                         components=[{"type": "WaypointIndicator", "fields": {"color": "#D55E00", "icon": "Cross", "worldOffset": [0, 0, 0]}}]),
                     obj("HealthBar", [0, 6.5, 0], oid=f"{bid}-health",
                         components=[{"type": "UIHealthBar", "fields": {"offset": [0, 0, 0], "icon": "Cross", "size": [96, 12]}}]),
                     obj("UnitSpawn", spawn, oid=f"{bid}-spawn"),
                     obj("UnitPath", [0, 0, 0], components=[{"type": "PathComponent", "id": f"{bid}-path",
                                                             "fields": {"localPoints": [r3(p) for p in pts]}}])]
        guards = desc.get("guardRadius", 4.5)
        return obj(bid, [bx, 0, bz],
                   components=[{"type": "EnemyBaseSite", "id": bid, "startOrder": -10, "fields": {
                       "buildingId": 200 + 10 * k + index + 1, "buildingType": "ENEMY_BASE", "currentState": "LOCKED",
                       "enemyBaseSetup": bid, "indicator": f"#{bid}-indicator", "healthBar": f"#{bid}-health"}},
                       {"type": "BoxCollider", "fields": {"size": [4, 4, 4]}},
                       {"type": "EnemyBase", "fields": {"spawnPoint": f"#{bid}-spawn", "path": f"#{bid}-path", "xPosForSpawn": 1.5,
                                                        "zPosForSpawn": 0.5, "spawnRangeMin": -1.0, "spawnRangeMax": 1.0}},
                       {"type": "GuardRing", "fields": {"radius": guards, "distanceBetweenGuards": 40, "randomZOffsetRange": 0.5,
                                                        "newGuardSpawnDelay": 5}}],
                   children=children, layer="EnemyBase")

    def base_dressing(self, z, world_base, index):
        """Toxic crystals and puddles round a base (they go with it)."""
        t = self.look["toxic"]
        out = []
        for i in range(5):
            for _ in range(20):
                ang = self.rng.uniform(0, 2 * math.pi)
                dist = self.rng.uniform(4.0, 9.0)
                x, zz = math.cos(ang) * dist, math.sin(ang) * dist
                if z.contains(world_base[0] + x, world_base[2] + zz, 1.5) and self.clear_of_track(world_base[0] + x, world_base[2] + zz, 2.5):
                    break
            else:
                continue
            if i % 3 == 2:
                out.append(obj(f"Puddle{i + 1}", [x, 0.07, zz], [self.rng.uniform(1.8, 3.4), 0.04, self.rng.uniform(1.4, 2.6)],
                               components=[mesh("Cylinder", t["puddle"], t["puddleGlow"])]))
            else:
                h = self.rng.uniform(1.6, 2.7)
                out.append(placed("ToxicCrystal", f"Crystal{i + 1}", [x, h / 2.0, zz], [0.9, h, 0.9],
                                  [self.rng.uniform(-14, 14), 0, self.rng.uniform(-12, 12)],
                                  [colour_override(".", t["crystal"], t["crystalGlow"])]))
        return out

    def turret_pad(self, z, index, at):
        k = z.number
        pid = f"w{self.world}a{k}-turret-pad{index + 1}"
        return obj(f"TurretPad{index + 1}", [at[0], 0, at[1]],
                   components=[{"type": "TurretUnlockController", "id": pid, "fields": {
                       "turretUnlockAreaData": f"w{self.world}a{k}-pad{index + 1}", "waitTime": 1.0, "waitTimeSlider": f"#{pid}-ring",
                       "areaBorder": f"#{pid}-ring", "tokenLabel": f"#{pid}-label", "turretSpawnPos": f"#{pid}-spawn",
                       "areaContents": [f"#{pid}-mark"]}},
                       {"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": True}}],
                   children=[obj("Disc", [0, 0.12, 0], [3, 0.05, 3], components=[mesh("Cylinder", "#9AD8F0")]),
                             obj("Mark", [0, 0.16, 0], [1.1, 0.04, 1.1], components=[mesh("Cube", "#3A7E9A")], oid=f"{pid}-mark"),
                             obj("Ring", [0, 0.18, 0], components=[{"type": "WaitRing", "fields": {"radius": 1.45, "width": 0.24}}], oid=f"{pid}-ring"),
                             obj("Label", [0, 0.2, 0], components=[{"type": "WorldLabel"}], oid=f"{pid}-label"),
                             obj("SpawnPoint", [0, 0, 0], oid=f"{pid}-spawn")])

    def obstacle(self, z, i, desc):
        """A solid outcrop inside a zone: the way forks round it."""
        x, zz = desc["at"]
        sx, sz = desc["size"]
        h = desc.get("height", 2.6)
        colour = self.look["outcrop"]
        return obj(f"Outcrop{i + 1}", [x, h / 2.0, zz], [sx, h, sz], [0, desc.get("yaw", 0), 0],
                   components=[mesh("Cube", colour), {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}])

    def area(self, z):
        k = z.number
        aid, wid = self.ids(k)
        desc = z.desc
        children = [self.lower_ground(z)]
        spawn = desc.get("spawn", [0.0, -5.0 if k == 0 else -1.0])
        children.append(obj("SpawnPoint", [spawn[0], 0, spawn[1]], oid=f"{aid}-spawn"))
        children.append(self.gate(z))
        fields = {"splineValue": round(self.stop_seconds[k], 2), "perWaveDelay": 10.0, "lowerGroundRend": f"#{aid}-lower",
                  "spawnPoint": f"#{aid}-spawn", "laserBlocker": f"#{aid}-gate",
                  "lasers": [f"#{aid}-beam1", f"#{aid}-beam2", f"#{aid}-beam3"]}
        if k > 0:
            children.append(self.upper_ground(z))
            children.append(self.border(z))
            children.append(self.attack_pad(z))
            gens = [self.generator(z, i, g) for i, g in enumerate(desc["generators"])]
            bases = [self.enemy_base(z, i, b) for i, b in enumerate(desc["bases"])]
            children += gens + bases
            fields.update({"upperGroundRend": f"#{aid}-upper", "toxicArea": f"#{aid}-toxic", "attackArea": f"#{aid}-attack",
                           "generators": [f"#{g['name']}" for g in gens], "enemyBases": [f"#{b['name']}" for b in bases]})
        pads = desc.get("turretPads", [])
        if pads:
            children += [self.turret_pad(z, i, p) for i, p in enumerate(pads)]
            fields["turrets"] = [f"#{wid}-turret-pad{i + 1}" for i in range(len(pads))]
        children += [self.obstacle(z, i, o) for i, o in enumerate(desc.get("outcrops", []))]
        children += self.zone_dressing(z)
        # key order as the other scenes: fields after lists of links
        return obj(f"Area{k}", [z.cx, 0.0, z.cz], components=[{"type": "Area", "id": aid, "fields": fields}], children=children)

    def zone_dressing(self, z):
        """Small props authored per zone (camp, wrecks): relative to its centre."""
        out = []
        for i, p in enumerate(z.desc.get("props", [])):
            kind = self.look["props"][p["kind"]]
            pos = [p["at"][0], kind.get("y", 0.0), p["at"][1]]
            rot = [0, p.get("yaw", 0), 0]
            out.append(obj(f"{p['kind']}{i + 1}", pos, kind["scale"], rot,
                           components=[mesh(kind["shape"], kind["color"], kind.get("emission"))]))
        return out

    # --- the track and the stops

    def build_track(self):
        pts = []
        stop_index = []
        for k, z in enumerate(self.zones):
            if k > 0:
                way = self.openings[k - 1]
                before = self.zones[k - 1]
                pts.append(step(way, inward(before.exit), 2.5))
                pts.append(step(way, SIDES[before.exit], GAP + 2.5))
            s = z.desc.get("stop", [0.0, 0.0])
            stop_index.append(len(pts))
            pts.append(z.rel(s))
        last = self.zones[-1]
        pts.append(step(self.final_exit, inward(last.exit), 2.5))
        pts.append(step(self.final_exit, SIDES[last.exit], GAP + 2.0))
        self.mother = step(self.final_exit, SIDES[last.exit], GAP + 2.0 + 6.0 + 4.0)
        end = step(self.mother, SIDES[last.exit], -6.0)
        pts.append(end)
        dist, total = anchor_distances(pts)
        self.track = pts
        self.stops = [pts[i] for i in stop_index]
        self.stop_seconds = [dist[i] / total * TRACK_SECONDS for i in stop_index]
        for k, z in enumerate(self.zones):
            if not z.contains(self.stops[k][0], self.stops[k][2], 3.0):
                raise LayoutError(f"area {k}: its payload stop is outside it")

    def clear_of_track(self, x, z, radius):
        for a, b in zip(self.track, self.track[1:]):
            ax, az, bx, bz = a[0], a[2], b[0], b[2]
            vx, vz = bx - ax, bz - az
            ll = vx * vx + vz * vz or 1.0
            t = max(0.0, min(1.0, ((x - ax) * vx + (z - az) * vz) / ll))
            if math.hypot(ax + vx * t - x, az + vz * t - z) < radius:
                return False
        return True

    # --- walls: each zone's rectangle with its ways cut out

    def walls(self):
        out = []
        cuts = {}  # (zone, side) -> offset of the way along that edge
        for k in range(1, len(self.zones)):
            a, b = self.zones[k - 1], self.zones[k]
            way = self.openings[k - 1]
            for z, side in ((a, a.exit), (b, b.entry)):
                e = z.edge_centre(side)
                ax, az = axis_along(side)
                cuts.setdefault((z.number, side), []).append((way[0] - e[0]) * ax + (way[2] - e[2]) * az)
            # the corridor's two sides
            ax, az = axis_along(a.exit)
            dx, dz = SIDES[a.exit]
            for sgn, label in ((-1, "L"), (1, "R")):
                c = [way[0] + ax * sgn * (OPENING / 2.0 + 0.5) + dx * GAP / 2.0, 0, way[2] + az * sgn * (OPENING / 2.0 + 0.5) + dz * GAP / 2.0]
                size = [1.0, 2.5, GAP + 2.0] if a.exit in "NS" else [GAP + 2.0, 2.5, 1.0]
                out.append(placed("ValleyWall", f"Way{k - 1}{k}{label}", [c[0], 1.25, c[2]], size, overrides=self.wall_colour()))
        last = self.zones[-1]
        e = last.edge_centre(last.exit)
        ax, az = axis_along(last.exit)
        cuts.setdefault((last.number, last.exit), []).append((self.final_exit[0] - e[0]) * ax + (self.final_exit[2] - e[2]) * az)
        for z in self.zones:
            for side in "NSEW":
                e = z.edge_centre(side)
                dx, dz = SIDES[side]
                ax, az = axis_along(side)
                half = z.edge_length(side) / 2.0 + 1.0
                segments = [(-half, half)]
                for off in cuts.get((z.number, side), []):
                    nxt = []
                    for lo, hi in segments:
                        if off - OPENING / 2.0 > lo:
                            nxt.append((lo, min(hi, off - OPENING / 2.0)))
                        if off + OPENING / 2.0 < hi:
                            nxt.append((max(lo, off + OPENING / 2.0), hi))
                    segments = nxt
                for i, (lo, hi) in enumerate(segments):
                    if hi - lo < 0.2:
                        continue
                    mid = (lo + hi) / 2.0
                    c = [e[0] + dx * 0.5 + ax * mid, 1.25, e[2] + dz * 0.5 + az * mid]
                    size = [hi - lo, 2.5, 1.0] if side in "NS" else [1.0, 2.5, hi - lo]
                    out.append(placed("ValleyWall", f"Area{z.number}{side}Wall{i + 1}", c, size, overrides=self.wall_colour()))
        # the mother base's yard
        m = self.mother
        yard = 14.0
        dx, dz = SIDES[last.exit]
        for side in "NSEW":
            if side == OPPOSITE[last.exit]:
                continue
            sx, sz = SIDES[side]
            c = [m[0] + sx * (yard + 0.5), 1.25, m[2] + sz * (yard + 0.5)]
            size = [2 * yard + 2, 2.5, 1.0] if side in "NS" else [1.0, 2.5, 2 * yard + 2]
            out.append(placed("ValleyWall", f"Yard{side}Wall", c, size, overrides=self.wall_colour()))
        back = OPPOSITE[last.exit]
        sx, sz = SIDES[back]
        ax, az = axis_along(back)
        for sgn in (-1, 1):
            length = yard - OPENING / 2.0 + 1.0
            off = sgn * (OPENING / 2.0 + length / 2.0)
            c = [m[0] + sx * (yard + 0.5) + ax * off, 1.25, m[2] + sz * (yard + 0.5) + az * off]
            size = [length, 2.5, 1.0] if back in "NS" else [1.0, 2.5, length]
            out.append(placed("ValleyWall", f"YardGate{'L' if sgn < 0 else 'R'}", c, size, overrides=self.wall_colour()))
        # from the last zone's way out to the yard
        way_len = (yard + 0.5) - 0.0
        ax, az = axis_along(last.exit)
        start = self.final_exit
        span = math.dist([start[0], start[2]], [m[0] + sx * (yard + 0.5), m[2] + sz * (yard + 0.5)])
        if span > 0.5:
            for sgn in (-1, 1):
                c = [start[0] + dx * span / 2.0 + ax * sgn * (OPENING / 2.0 + 0.5), 1.25,
                     start[2] + dz * span / 2.0 + az * sgn * (OPENING / 2.0 + 0.5)]
                size = [1.0, 2.5, span] if last.exit in "NS" else [span, 2.5, 1.0]
                out.append(placed("ValleyWall", f"YardWay{'L' if sgn < 0 else 'R'}", c, size, overrides=self.wall_colour()))
        del way_len
        return obj("ValleyWalls", children=out)

    def wall_colour(self):
        return [colour_override(".", self.look["wall"])]

    # --- mother base, scenery, light

    def mother_base(self):
        base = json.loads(json.dumps(self.shared["MotherBase"]))
        base["transform"]["position"] = r3(self.mother)
        recolour = self.look.get("motherBase", {})
        for child in base.get("children", []):
            for comp in child.get("components", []):
                if comp["type"] == "MeshRenderer" and comp["fields"].get("color") in recolour:
                    comp["fields"]["color"] = recolour[comp["fields"]["color"]]
        ground = obj("MotherBaseGround", [self.mother[0], 0.02, self.mother[2]], [28, 0.1, 28],
                     components=[mesh("Cube", self.look["motherGround"], self.look.get("motherGroundGlow"))], oid="mother-ground")
        return base, ground

    def scenery(self):
        lo = [min(z.min()[0] for z in self.zones), min(z.min()[1] for z in self.zones)]
        hi = [max(z.max()[0] for z in self.zones), max(z.max()[1] for z in self.zones)]
        lo = [min(lo[0], self.mother[0] - 15), min(lo[1], self.mother[2] - 15)]
        hi = [max(hi[0], self.mother[0] + 15), max(hi[1], self.mother[2] + 15)]
        margin = 18.0
        look = self.look
        out = []

        def walkable(x, z, m):
            if any(zn.contains(x, z, -m) for zn in self.zones):
                return True
            if abs(x - self.mother[0]) < 15 + m and abs(z - self.mother[2]) < 15 + m:
                return True
            for k in range(1, len(self.zones)):
                w = self.openings[k - 1]
                if math.hypot(x - w[0], z - w[2]) < OPENING / 2.0 + GAP + m:
                    return True
            return math.hypot(x - self.final_exit[0], z - self.final_exit[2]) < 10 + m
        kinds = look["scatter"]
        count = int(self.L.get("scatterCount", 90))
        placed_n = 0
        tries = 0
        while placed_n < count and tries < count * 60:
            tries += 1
            x = self.rng.uniform(lo[0] - margin + 3, hi[0] + margin - 3)
            z = self.rng.uniform(lo[1] - margin + 3, hi[1] + margin - 3)
            if walkable(x, z, 2.5):
                continue
            near = not walkable(x, z, 9.0)
            kind = kinds[placed_n % len(kinds)]
            if near and kind.get("farOnly"):
                continue
            placed_n += 1
            s = self.rng.uniform(*kind.get("size", [0.8, 1.3]))
            sc = [c * s for c in kind["scale"]]
            rot = [0, round(self.rng.uniform(0, 360), 2), 0]
            if kind.get("tilt"):
                rot = [round(self.rng.uniform(-kind["tilt"], kind["tilt"]), 2), rot[1], round(self.rng.uniform(-kind["tilt"], kind["tilt"]), 2)]
            pos = [x, sc[1] * kind.get("lift", 0.5), z]
            overrides = [colour_override(path, c[0], c[1] if len(c) > 1 else None) for path, c in kind.get("colours", {}).items()]
            if "template" in kind:
                out.append(placed(kind["template"], f"{kind['name']}{placed_n}", pos, sc, rot, overrides or None))
            else:
                out.append(obj(f"{kind['name']}{placed_n}", pos, sc, rot,
                               components=[mesh(kind["shape"], kind["color"], kind.get("emission"))]))
        # cliffs round the play field keep the eye in
        cliff_colours = look["cliff"]
        i = 0
        for side in "WE":
            x = lo[0] - margin + 3 if side == "W" else hi[0] + margin - 3
            z = lo[1] - margin + 8
            while z < hi[1] + margin - 8:
                i += 1
                h = self.rng.uniform(4.0, 6.5)
                out.append(obj(f"Cliff{i}", [x + self.rng.uniform(-1, 1), h / 2.0, z], [self.rng.uniform(5, 7), h, 19],
                               [0, round(self.rng.uniform(-7, 7), 2), 0],
                               components=[mesh("Cube", cliff_colours[i % len(cliff_colours)]), {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]))
                z += 18.0
        for side in "SN":
            z = lo[1] - margin + 3 if side == "S" else hi[1] + margin - 3
            x = lo[0] - margin + 8
            while x < hi[0] + margin - 8:
                i += 1
                h = self.rng.uniform(4.0, 6.5)
                out.append(obj(f"Cliff{i}", [x, h / 2.0, z + self.rng.uniform(-1, 1)], [19, h, self.rng.uniform(5, 7)],
                               [0, round(self.rng.uniform(-7, 7), 2), 0],
                               components=[mesh("Cube", cliff_colours[i % len(cliff_colours)]), {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]))
                x += 18.0
        return obj("Scenery", children=out)

    def pickups(self):
        z = self.zones[0]
        sp = z.desc.get("spawn", [0.0, -5.0])
        out = []
        for i in range(8):
            out.append(placed("Coin", f"Coin{i + 1}", z.rel([sp[0] - 3 + 1.5 * i * 0.8, sp[1] + 3 + 1.5 * i])))
            out[-1]["overrides"] = [{"path": ".", "components": [{"type": "Item", "fields": {"lyingFromStart": True}}]}]
        for i in range(5):
            out.append(placed("RadiationToken", f"Token{i + 1}", z.rel([sp[0] - 6 - (i % 2), sp[1] + 2 + 2.5 * i])))
            out[-1]["overrides"] = [{"path": ".", "components": [{"type": "Item", "fields": {"lyingFromStart": True}}]}]
        return obj("Pickups", children=out)

    def light(self):
        """The sun, and the sky and ground grid it lights (the grid is the land round the valley)."""
        l = self.look["light"]
        reach = max(max(abs(z.cx) + z.w, abs(z.cz) + z.d) for z in self.zones)
        reach = max(reach, abs(self.mother[0]) + 30, abs(self.mother[2]) + 30)
        return obj("Sun", rotation=l["rotation"], components=[{"type": "Light", "fields": {
            "color": l["color"], "intensity": l["intensity"], "ambient": l["ambient"], "sky": l["sky"],
            "groundColor": l["ground"], "groundLineColor": l["groundLines"], "groundExtent": round(reach + 60.0)}}])

    # --- the scene

    def build(self):
        self.build_track()
        areas = [self.area(z) for z in self.zones]
        mother, mother_ground = self.mother_base()
        first_spawn = self.zones[0].rel(self.zones[0].desc.get("spawn", [0.0, -5.0]))
        first_pad = self.openings[0]
        objects = [
            obj("WorldController", components=[{"type": "WorldController", "fields": {
                "worldId": self.world, "allTurretSpawnData": ["cannon", "machine-gun", "missile", "air-cannon", "inferno", "plasma", "mortar"],
                "allBuildings": sorted(self.buildings, key=lambda b: (0 if "generator" in b else 1, b)),
                "navigationController": "#arrow", "playerTemplate": "Hero", "sceneJoystick": "#joystick"}}]),
            obj("AreaController", components=[{"type": "AreaController", "startOrder": 10, "fields": {
                "allAreas": [f"#area{z.number}" for z in self.zones], "motherBase": "#mother-base", "motherBaseFollow": "#mother-follow",
                "motherBaseUpperGround": "#mother-ground", "blastParticles": ["#blast1", "#blast2", "#blast3"], "playerBase": "#payload"}}]),
            obj("PayloadTrack", components=[{"type": "PathComponent", "id": "track", "fields": {"localPoints": [r3(p) for p in self.track]}}]),
            {"template": "Payload", "id": "payload", "transform": {"position": r3(self.track[0])},
             "overrides": [{"path": ".", "components": [{"type": "SplineTrackComponent", "fields": {"track": "#track"}}]}]},
            obj("GuideArrow", [first_spawn[0], 0.2, first_spawn[2] - 3], components=[{"type": "NavigationController", "id": "arrow", "fields": {"rotationSpeed": 20.0}}],
                children=[obj("Arrow", [0, 0, 1.6], [0.6, 0.1, 1.0], components=[mesh("Cone", "#FFFFFF")])]),
            obj("GuideLine", [0, 0.15, 0], oid="guide-line", components=[
                {"type": "NavigationPath", "fields": {"lineRenderer": "#guide-line", "lineRenderTiling": [0.5, 1], "showOnStart": False}},
                {"type": "PathComponent", "fields": {"localPoints": [r3(first_spawn), r3(step(first_pad, inward(self.zones[0].exit), 5.0))]}},
                {"type": "LineRenderer", "fields": {"width": 0.55, "color": "#FFFFFF", "dashLength": 1.0, "flowSpeed": 1.5}}]),
            self.light(),
        ]
        # the attack pads' buildings list is filled while the areas are built
        objects[0]["components"][0]["fields"]["allBuildings"] = self.buildings_in_order()
        shared = []
        for name in SHARED_OBJECTS:
            if name not in self.shared:
                raise LayoutError(f"world 1 has no object named {name} to share")
            shared.append(json.loads(json.dumps(self.shared[name])))
        cameras = [o for o in shared if o.get("name") in ("MainCamera", "UICamera")]
        objects = objects[:7] + cameras + areas + [mother, mother_ground, self.scenery()] + \
            [o for o in shared if o not in cameras] + [self.pickups(), self.walls()]
        self.place_camera(objects)
        return {"buildIndex": self.L["buildIndex"], "name": self.L["name"], "objects": objects}

    def buildings_in_order(self):
        gens = [b for b in self.buildings if "-generator" in b]
        bases = [b for b in self.buildings if "-base" in b]
        return gens + bases

    def place_camera(self, objects):
        """Cameras start where they follow the hero from: its spawn plus world 1's offset from its own."""
        start = self.zones[0].rel(self.zones[0].desc.get("spawn", [0.0, -5.0]))
        for o in objects:
            if o.get("name") in ("MainCamera", "UICamera"):
                pos = o["transform"]["position"]
                o["transform"]["position"] = r3([start[0] + pos[0], pos[1], start[2] + 5.0 + pos[2]])


def shared_objects():
    scene = json.loads((SCENES / "world1.json").read_text())
    # by name, or "#id" for a placed template that has none
    shared = {o.get("name"): o for o in scene["objects"] if o.get("name")}
    shared.update({"#" + o["id"]: o for o in scene["objects"] if o.get("id")})
    return shared


def author(layout_path, out_path=None):
    layout = json.loads(Path(layout_path).read_text())
    scene = World(layout, shared_objects()).build()
    out = Path(out_path) if out_path else SCENES / f"world{layout['world']}.json"
    out.write_text(json.dumps(scene, indent=1) + "\n")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("layout", nargs="?", help="a layout file (tools/world-author/worldN.json)")
    ap.add_argument("--out", help="scene file to write (default assets/scenes/worldN.json)")
    ap.add_argument("--all", action="store_true", help="author every layout in the tool's folder")
    args = ap.parse_args()
    layouts = sorted(LAYOUTS.glob("world*.json")) if args.all else [args.layout]
    if not layouts or layouts == [None]:
        ap.error("name a layout or --all")
    try:
        for path in layouts:
            print(author(path, None if args.all else args.out))
    except (LayoutError, KeyError, ValueError) as e:
        print(f"{path}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
