#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_data.h"
#include "engine/physics/swept_circle.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace eng {

using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

// A tweened kinematic or static collider is swept (moved by a velocity over the step, so that
// continuous collision sees it) when it moves at most this far in one step; further moves are
// teleports (a piece taken from the pool and placed elsewhere).
constexpr float kMaxSweep = 1.0f;
constexpr float kMaxSweepAngle = 0.785f;  // radians
// Moves smaller than this are rounding, not motion.
constexpr float kPoseEpsilon = 1e-5f;

// A swept body bounces at most this many times in one step; the rest of its motion is dropped.
constexpr int kMaxSweepBounces = 8;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

int ClampLayer(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return layer;
}

bool SamePose(b2Vec2 a, float aa, b2Vec2 b, float ba) {
    return std::fabs(a.x - b.x) <= kPoseEpsilon && std::fabs(a.y - b.y) <= kPoseEpsilon &&
           std::fabs(aa - ba) <= kPoseEpsilon;
}

}  // namespace

// One object in the world: its rigid body (if any), its colliders and the Box2D bodies.
struct Entry {
    GameObject* go = nullptr;
    ObjectId id = 0;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> colliders;
    b2Body* body = nullptr;
    // Triggers of a static or kinematic object live on a dynamic companion body that follows
    // the main one: Box2D reports no contacts between two non-dynamic bodies, and a trigger must
    // still see a tweened brick.
    b2Body* sensorBody = nullptr;
    int layer = 0;
    int rawLayer = -1000;  // the object's layer as last seen
    bool enabled = false;
    bool teleportNext = false;  // just switched on: the next step places, never sweeps
    bool driven = false;        // swept this step towards its transform
    bool badPose = false;       // the transform held a value that is not a number
    // A round bullet: moved by the world's own sweep, not by Box2D (see SweepBodies).
    bool swept = false;
    b2Fixture* sweptFixture = nullptr;
    b2Vec2 sweptVelocity{0, 0};
    b2Vec2 sweptPos{0, 0};
    // The solid shapes a swept body still touched after the last step: a contact is reported
    // when it begins, not again while the body rests on the shape.
    struct Touch {
        b2Fixture* fixture;
        ObjectId id;
        bool operator==(const Touch&) const = default;
    };
    std::vector<Touch> touching, touchedNow;
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
    // The transform's world pose as last synced (degrees) and the body's pose after the last
    // step or teleport (the start of a sweep).
    Vec2 tPos{};
    float tAngle = 0;
    b2Vec2 bPos{0, 0};
    float bAngle = 0;
    // The poses of the body and of the companion when Box2D last stepped, and whether they
    // changed since (see SettleSensors).
    struct StepPose {
        b2Vec2 p{0, 0};
        float a = 0;
        bool known = false;
        bool moved = true;
    };
    StepPose stepPose[2];  // [0] body, [1] sensorBody
    // The companion was put where the still body is, and stayed there still since.
    bool sensorSettled = false;
    b2Vec2 sensorSettledPos{0, 0};
    float sensorSettledAngle = 0;
    // The transform's world pose and scale as last read, good while its change stamp stays at
    // or below poseStamp (most bodies do not move in most steps).
    bool poseKnown = false;
    unsigned long poseStamp = 0;
    bool poseOk = false;
    b2Vec2 poseB2{0, 0};
    float poseAngle = 0;
    Vec2 poseT{};
    float poseTAngle = 0;
    Vec2 poseScale{1, 1};
};

struct ContactEvent {
    Collider2D* a;
    Collider2D* b;
    ObjectId idA, idB;
    bool trigger;
    b2Vec2 point;
    b2Vec2 normal;  // from a towards b
    b2Vec2 velocityA, velocityB;
};

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
    b2World world{b2Vec2(0.f, -9.81f)};
    // Forces are cleared after a step only when one was added since the last clear: Box2D's own
    // clear walks every body, switched-off pooled ones included, and they hold none.
    bool forcesAdded = false;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
    // The entries with a body switched on, in the order of entries (most pooled objects are
    // off); rebuilt when an entry gains, loses or switches a body.
    std::vector<Entry*> active;
    bool activeStale = true;
    const std::vector<Entry*>& Active() {
        if (activeStale) {
            active.clear();
            for (const auto& p : entries)
                if (p->body && p->enabled) active.push_back(p.get());
            activeStale = false;
        }
        return active;
    }
    std::unordered_map<GameObject*, Entry*> byObject;
    std::array<unsigned, 32> matrix;
    std::vector<ContactEvent> events;
    std::vector<GameObject*> pending;  // changes asked for while Box2D was locked
    std::vector<b2Fixture*> doomed;    // fixtures to free once Box2D is unlocked
    bool stepping = false;
    // Something changed shapes, fixtures, filters or bodies since the last step: every trigger
    // companion stays awake through the next one.
    bool wakeSensors = true;
    // Counts changes to the set of shapes (fixtures, filters, bodies made, switched or freed).
    unsigned long shapesEpoch = 0;
    void ShapesChanged() {
        wakeSensors = true;
        ++shapesEpoch;
    }
    // A ray cast batch: the shapes a mask lets rays meet, listed once for many casts.
    struct BatchShape {
        b2Fixture* fixture;
        int32 proxyId;
        int32 childIndex;
    };
    struct Batch {
        int depth = 0;
        bool listed = false;
        unsigned mask = 0;
        unsigned long epoch = 0;
        unsigned long moves = 0;
        std::vector<BatchShape> shapes;
        std::vector<float> lowX, lowY, highX, highY;  // the shapes' broad-phase bounds
        std::vector<float> enter;                     // where the ray enters them (scratch)
        std::vector<std::pair<float, int>> reached;   // those it reaches, and where
    } batch;
    // Counts the passes that may move bodies (a step, a sync, a teleport).
    unsigned long bodyMoves = 0;
    // What the last SyncTransforms saw: queries in a row with nothing moved in between (a bot
    // tracing many rays) skip the walk over every body.
    unsigned long syncedChanges = 0;
    long syncedFrame = -1;
    bool syncStale = true;

    Impl() {
        matrix.fill(~0u);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(true);
    }

    static Entry* EntryOf(b2Fixture* f) {
        return reinterpret_cast<Entry*>(f->GetBody()->GetUserData().pointer);
    }
    static Collider2D* ColliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Entry* ea = EntryOf(fa);
        Entry* eb = EntryOf(fb);
        if (!ea || !eb || ea == eb) return false;
        if (!ColliderOf(fa) || !ColliderOf(fb)) return false;
        if (!Collides(*ea, *eb)) return false;
        // Solid contacts of swept bodies are the sweep's; Box2D only sees their triggers.
        if (ea->swept != eb->swept && !fa->IsSensor() && !fb->IsSensor()) return false;
        return true;
    }

    bool Collides(const Entry& a, const Entry& b) const { return (matrix[a.layer] >> b.layer) & 1u; }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        Entry* ea = EntryOf(fa);
        Entry* eb = EntryOf(fb);
        if (!ca || !cb || !ea || !eb) return;
        ContactEvent ev{ca, cb, ea->id, eb->id, fa->IsSensor() || fb->IsSensor(),
                        {0, 0}, {0, 0}, {0, 0}, {0, 0}};
        ev.velocityA = ea->body ? ea->body->GetLinearVelocity() : b2Vec2(0, 0);
        ev.velocityB = eb->body ? eb->body->GetLinearVelocity() : b2Vec2(0, 0);
        if (!ev.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = contact->GetManifold()->pointCount;
            b2Vec2 sum(0, 0);
            for (int i = 0; i < n; ++i) sum += wm.points[i];
            if (n > 0) ev.point = (1.f / n) * sum;
            ev.normal = wm.normal;
        } else {
            ev.point = fb->GetBody()->GetPosition();
        }
        events.push_back(ev);
    }

    Entry* Find(GameObject* go) {
        auto it = byObject.find(go);
        return it == byObject.end() ? nullptr : it->second;
    }

    Entry* FindOrMake(GameObject* go) {
        if (Entry* e = Find(go)) return e;
        auto e = std::make_unique<Entry>();
        e->go = go;
        e->id = go->id();
        Entry* raw = e.get();
        entries.push_back(std::move(e));
        activeStale = true;
        byObject[go] = raw;
        if (!scene) scene = go->scene();
        return raw;
    }

    b2BodyType DesiredType(const Entry& e) const {
        if (!e.rb) return b2_kinematicBody;
        switch (e.rb->bodyType()) {
            case RigidbodyType2D::Dynamic: return b2_dynamicBody;
            case RigidbodyType2D::Kinematic: return b2_kinematicBody;
            case RigidbodyType2D::Static: return b2_staticBody;
        }
        return b2_dynamicBody;
    }

    void FreeFixture(Collider2D* c) {
        if (!c->fixture_) return;
        ShapesChanged();
        b2Fixture* f = c->fixture_;
        c->fixture_ = nullptr;
        if (world.IsLocked()) {
            f->GetUserData().pointer = 0;
            doomed.push_back(f);
        } else {
            f->GetBody()->DestroyFixture(f);
        }
    }

    void FreeBodies(Entry& e) {
        ++shapesEpoch;
        for (Collider2D* c : e.colliders) c->fixture_ = nullptr;
        if (e.rb) e.rb->body_ = nullptr;
        if (e.sensorBody) world.DestroyBody(e.sensorBody);
        if (e.body) world.DestroyBody(e.body);
        e.sensorBody = nullptr;
        e.body = nullptr;
        e.enabled = false;
        activeStale = true;
    }

    void Remove(Entry* e) {
        FreeBodies(*e);
        byObject.erase(e->go);
        std::erase_if(entries, [e](const std::unique_ptr<Entry>& p) { return p.get() == e; });
        activeStale = true;
    }

    static constexpr float kFarAway = 1e30f;
    // Lists the shapes a ray with this mask can meet, as the tree walk's callback chooses them.
    void ListBatchShapes(unsigned mask) {
        batch.shapes.clear();
        const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
        struct Lister {
            const b2BroadPhase* bp;
            unsigned mask;
            std::vector<BatchShape>* out;
            bool QueryCallback(int32 proxyId) {
                auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
                b2Fixture* f = proxy->fixture;
                Entry* e = EntryOf(f);
                if (!ColliderOf(f) || !e || f->IsSensor() || !((mask >> e->layer) & 1u))
                    return true;
                out->push_back({f, proxyId, proxy->childIndex});
                return true;
            }
        } lister{&bp, mask, &batch.shapes};
        b2AABB all;
        all.lowerBound.Set(-FLT_MAX, -FLT_MAX);
        all.upperBound.Set(FLT_MAX, FLT_MAX);
        bp.Query(&lister, all);
        batch.lowX.clear();
        batch.lowY.clear();
        batch.highX.clear();
        batch.highY.clear();
        for (const BatchShape& shape : batch.shapes) {
            const b2AABB& box = bp.GetFatAABB(shape.proxyId);
            batch.lowX.push_back(box.lowerBound.x);
            batch.lowY.push_back(box.lowerBound.y);
            batch.highX.push_back(box.upperBound.x);
            batch.highY.push_back(box.upperBound.y);
        }
        // Padded to whole groups of four with bounds no ray of the world reaches.
        while (batch.lowX.size() % 4 != 0) {
            batch.lowX.push_back(kFarAway);
            batch.lowY.push_back(kFarAway);
            batch.highX.push_back(kFarAway);
            batch.highY.push_back(kFarAway);
        }
        batch.enter.resize(batch.lowX.size());
        batch.reached.resize(batch.shapes.size());
        batch.listed = true;
        batch.mask = mask;
        batch.epoch = shapesEpoch;
        batch.moves = bodyMoves;
    }

    // The closest hit among the listed shapes, found by trying them in the order the ray enters
    // their bounds until the next one starts beyond the best hit. The tree walk keeps the closest
    // hit too, and of equal ones the last it visits: when two hits come that close, false, and
    // the caller walks the tree.
    bool BatchRaycast(unsigned mask, const b2RayCastInput& input, b2Fixture*& best,
                      float& fraction, b2Vec2& point, b2Vec2& normal) {
        if (!batch.listed || batch.mask != mask || batch.epoch != shapesEpoch ||
            batch.moves != bodyMoves)
            ListBatchShapes(mask);
        const b2Vec2 p1 = input.p1;
        const b2Vec2 d = input.p2 - input.p1;
        // The shapes whose bounds the ray reaches, with where it enters them (as a share of the
        // cast); rays along an axis only check that they run between the bounds.
        const int n = static_cast<int>(batch.shapes.size());
        std::pair<float, int>* reached = batch.reached.data();
        const float* lx = batch.lowX.data();
        const float* ly = batch.lowY.data();
        const float* hx = batch.highX.data();
        const float* hy = batch.highY.data();
        int count = 0;
        // A cast too short to aim (or along an axis to within far less than the bounds' margin)
        // is left to the tree or treated as along the axis.
        const float ax = std::fabs(d.x), ay = std::fabs(d.y);
        if (!(std::max(ax, ay) > 1e-6f)) return false;
        if (ax > 1e-6f && ay > 1e-6f) {
            // Four shapes at a time; a shape the ray misses gets an entry past the cast's end.
            typedef float F4 __attribute__((vector_size(16)));
            const F4 ox = {p1.x, p1.x, p1.x, p1.x}, oy = {p1.y, p1.y, p1.y, p1.y};
            const float fx = 1.f / d.x, fy = 1.f / d.y;
            const F4 ix = {fx, fx, fx, fx}, iy = {fy, fy, fy, fy};
            const F4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1}, missed = {2, 2, 2, 2};
            float* enter = batch.enter.data();
            const int padded = static_cast<int>(batch.enter.size());
            for (int i = 0; i < padded; i += 4) {
                F4 l, h, u, v;
                std::memcpy(&l, lx + i, sizeof l);
                std::memcpy(&h, hx + i, sizeof h);
                std::memcpy(&u, ly + i, sizeof u);
                std::memcpy(&v, hy + i, sizeof v);
                F4 x1 = (l - ox) * ix, x2 = (h - ox) * ix;
                F4 y1 = (u - oy) * iy, y2 = (v - oy) * iy;
                F4 xlo = x2 < x1 ? x2 : x1, xhi = x1 < x2 ? x2 : x1;
                F4 ylo = y2 < y1 ? y2 : y1, yhi = y1 < y2 ? y2 : y1;
                F4 lo = xlo < ylo ? ylo : xlo;
                lo = lo < zero ? zero : lo;
                F4 hi = yhi < xhi ? yhi : xhi;
                hi = one < hi ? one : hi;
                F4 e = lo <= hi ? lo : missed;
                std::memcpy(enter + i, &e, sizeof e);
            }
            for (int i = 0; i < n; ++i) {
                reached[count] = {enter[i], i};
                count += enter[i] <= 1.f;
            }
        } else {
            const bool alongX = ax > ay;
            const float o = alongX ? p1.x : p1.y, across = alongX ? p1.y : p1.x;
            const float inv = 1.f / (alongX ? d.x : d.y);
            for (int i = 0; i < n; ++i) {
                float a = alongX ? lx[i] : ly[i], b = alongX ? hx[i] : hy[i];
                float ca = alongX ? ly[i] : lx[i], cb = alongX ? hy[i] : hx[i];
                float t1 = (a - o) * inv, t2 = (b - o) * inv;
                float lo = std::max(std::min(t1, t2), 0.f);
                float hi = std::min(std::max(t1, t2), 1.f);
                reached[count] = {lo, i};
                count += lo <= hi && across >= ca && across <= cb;
            }
        }
        // Hits closer than this to each other count as equal.
        constexpr float kTie = 1e-6f;
        int found = -1;
        float bestFraction = 1, second = FLT_MAX;
        b2Vec2 bestNormal(0, 0);
        for (int k = 0; k < count; ++k) {
            // The nearest of those left (most rays stop at the first or second).
            int m = k;
            for (int j = k + 1; j < count; ++j)
                if (reached[j].first < reached[m].first) m = j;
            std::swap(reached[k], reached[m]);
            const auto [nearest, i] = reached[k];
            if (found >= 0 && nearest > bestFraction + kTie) break;
            const BatchShape& shape = batch.shapes[i];
            b2RayCastOutput out;
            if (!shape.fixture->RayCast(&out, input, shape.childIndex)) continue;
            if (found >= 0 && !(out.fraction < bestFraction)) {
                second = std::min(second, out.fraction);
                continue;
            }
            if (found >= 0) second = bestFraction;
            found = i;
            bestFraction = out.fraction;
            bestNormal = out.normal;
        }
        bool tie = found >= 0 && second - bestFraction <= kTie;
        if (tie) return false;
        if (found >= 0) {
            best = batch.shapes[found].fixture;
            fraction = bestFraction;
            point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            normal = bestNormal;
        }
        return true;
    }

    // Whether the cached world pose and scale still hold; reads them again when not.
    bool CachedPose(Entry& e) {
        const Transform* t = e.go->transform();
        unsigned long stamp = t->WorldChangeStamp();
        if (e.poseKnown && stamp <= e.poseStamp) return true;
        e.poseKnown = false;
        return false;
    }
    void KeepPose(Entry& e, bool ok, b2Vec2 pos, float angle, Vec2 tPos, float tAngle) {
        const Transform* t = e.go->transform();
        Vec3 ls = t->lossyScale();
        e.poseKnown = true;
        e.poseStamp = Transform::ChangeCount();
        e.poseOk = ok;
        e.poseB2 = pos;
        e.poseAngle = angle;
        e.poseT = tPos;
        e.poseTAngle = tAngle;
        e.poseScale = {ls.x, ls.y};
    }
    // PoseOf through the cache: the same answers while the transform and its parents stay put.
    bool CachedPoseOf(Entry& e, b2Vec2& pos, float& angle, Vec2& tPos, float& tAngle) {
        if (CachedPose(e)) {
            if (!e.poseOk) return false;
            pos = e.poseB2;
            angle = e.poseAngle;
            tPos = e.poseT;
            tAngle = e.poseTAngle;
            return true;
        }
        bool ok = PoseOf(e, pos, angle, tPos, tAngle);
        KeepPose(e, ok, pos, angle, tPos, tAngle);
        return ok;
    }

    // The transform's world pose; false (with one log line) if it is not finite.
    bool PoseOf(Entry& e, b2Vec2& pos, float& angle, Vec2& tPos, float& tAngle) {
        const Transform* t = e.go->transform();
        Vec3 p = t->position();
        float a = t->eulerZ();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) {
            if (!e.badPose)
                Log::Warn("Physics: '" + e.go->name() +
                          "' has a position or rotation that is not a number; its body stays put");
            e.badPose = true;
            return false;
        }
        e.badPose = false;
        tPos = {p.x, p.y};
        tAngle = a;
        pos = {p.x, p.y};
        angle = a * kDeg2Rad;
        return true;
    }

    void ApplyBodySettings(Entry& e) {
        b2Body* b = e.body;
        if (e.rb) {
            const Rigidbody2D& rb = *e.rb;
            b->SetBullet(rb.isBullet() && !e.swept);
            b->SetGravityScale(e.swept ? 0.f : rb.gravityScale());
            b->SetSleepingAllowed(!e.swept);
            if (b->IsFixedRotation() != rb.freezeRotation()) b->SetFixedRotation(rb.freezeRotation());
            b->SetLinearDamping(rb.linearDamping());
            b->SetAngularDamping(rb.angularDamping());
        }
    }

    void ApplyMass(Entry& e) {
        if (!e.body || e.body->GetType() != b2_dynamicBody) return;
        e.body->ResetMassData();
        if (!e.rb || e.rb->useAutoMass()) return;
        b2MassData md;
        e.body->GetMassData(&md);
        float want = e.rb->mass_;
        if (md.mass > 0 && !e.colliders.empty()) {
            float k = want / md.mass;
            md.I *= k;
        } else {
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = want;
        e.body->SetMassData(&md);
    }

    b2Body* EnsureSensorBody(Entry& e) {
        if (e.sensorBody) return e.sensorBody;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = e.body->GetPosition();
        def.angle = e.body->GetAngle();
        def.gravityScale = 0;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.enabled = e.body->IsEnabled();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
        e.sensorBody = world.CreateBody(&def);
        return e.sensorBody;
    }

    static bool InputsChanged(const Collider2D& c, Vec2 scale) {
        return !(c.builtScale_ == scale) || !(c.builtOffset_ == c.offset) || c.GeometryChanged() ||
               c.builtTrigger_ != c.isTrigger;
    }

    static void KeepInputs(Collider2D& c, Vec2 scale) {
        c.builtScale_ = scale;
        c.builtOffset_ = c.offset;
        c.builtTrigger_ = c.isTrigger;
        c.builtFriction_ = c.friction;
        c.builtBounciness_ = c.bounciness;
        c.builtDensity_ = c.density;
        c.KeepGeometry();
    }

    // Warn about a collider that cannot be built at a normal scale (bad sizes or points).
    static void NoteDegenerate(Collider2D& c, Vec2 scale) {
        bool normalScale = std::fabs(scale.x) > 1e-3f && std::fabs(scale.y) > 1e-3f;
        if (!c.degenerate_ && normalScale)
            Log::Warn("Collider2D on '" + c.gameObject()->name() +
                      "' has no usable shape (size, radius or points too small); it is left out");
        c.degenerate_ = true;
    }

    // Brings one collider's fixture in line with the collider. True if the mass may change.
    bool SyncCollider(Entry& e, Collider2D& c, Vec2 scale, b2BodyType type) {
        bool want = c.enabled();
        if (c.fixture_) {
            bool trigger = c.isTrigger;
            b2Body* where = (trigger && type != b2_dynamicBody) ? e.sensorBody : e.body;
            if (!want || c.builtTrigger_ != trigger || c.fixture_->GetBody() != where) {
                FreeFixture(&c);
            }
        }
        if (!want) {
            c.degenerate_ = false;
            return true;
        }
        if (!c.fixture_) {
            if (c.degenerate_ && !InputsChanged(c, scale)) return false;
            physics_detail::ShapeData sd;
            bool ok = c.MakeShape(scale, sd);
            KeepInputs(c, scale);
            if (!ok) {
                NoteDegenerate(c, scale);
                return false;
            }
            c.degenerate_ = false;
            b2Body* target = (c.isTrigger && type != b2_dynamicBody) ? EnsureSensorBody(e) : e.body;
            b2FixtureDef fd;
            fd.shape = sd.shape();
            fd.isSensor = c.isTrigger;
            fd.density = c.isTrigger ? 0.f : std::max(0.f, c.density);
            fd.friction = std::max(0.f, c.friction);
            fd.restitution = std::max(0.f, c.bounciness);
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            c.fixture_ = target->CreateFixture(&fd);
            ShapesChanged();
            return true;
        }
        bool massChanged = false;
        if (!(c.builtScale_ == scale) || !(c.builtOffset_ == c.offset) || c.GeometryChanged()) {
            physics_detail::ShapeData sd;
            bool ok = c.MakeShape(scale, sd);
            KeepInputs(c, scale);
            if (!ok) {
                FreeFixture(&c);
                NoteDegenerate(c, scale);
                return true;
            }
            // Changed in place, so contacts that go on touching are not reported again.
            b2Shape* shape = c.fixture_->GetShape();
            if (sd.isCircle && shape->GetType() == b2Shape::e_circle)
                *static_cast<b2CircleShape*>(shape) = sd.circle;
            else if (!sd.isCircle && shape->GetType() == b2Shape::e_polygon)
                *static_cast<b2PolygonShape*>(shape) = sd.polygon;
            b2Body* body = c.fixture_->GetBody();
            body->SetTransform(body->GetPosition(), body->GetAngle());  // refresh the bounds
            ShapesChanged();
            massChanged = true;
        }
        if (c.builtFriction_ != c.friction) c.fixture_->SetFriction(std::max(0.f, c.friction));
        if (c.builtBounciness_ != c.bounciness)
            c.fixture_->SetRestitution(std::max(0.f, c.bounciness));
        if (c.builtDensity_ != c.density && !c.isTrigger) {
            c.fixture_->SetDensity(std::max(0.f, c.density));
            massChanged = true;
        }
        c.builtFriction_ = c.friction;
        c.builtBounciness_ = c.bounciness;
        c.builtDensity_ = c.density;
        return massChanged;
    }

    void SyncColliders(Entry& e, bool forceMass) {
        Vec2 scale;
        if (CachedPose(e)) {
            scale = e.poseScale;
        } else {
            Vec3 ls = e.go->transform()->lossyScale();
            scale = {ls.x, ls.y};
        }
        b2BodyType type = e.body->GetType();
        bool mass = forceMass;
        for (Collider2D* c : e.colliders) mass |= SyncCollider(e, *c, scale, type);
        if (e.sensorBody && !e.sensorBody->GetFixtureList()) {
            world.DestroyBody(e.sensorBody);
            e.sensorBody = nullptr;
        }
        if (mass) ApplyMass(e);
        int raw = e.go->layer();
        if (raw != e.rawLayer) {
            e.rawLayer = raw;
            if (raw != ClampLayer(raw))
                Log::Warn("Physics: layer " + std::to_string(raw) + " of '" + e.go->name() +
                          "' is outside 0..31; layer 0 is used");
            if (ClampLayer(raw) != e.layer) {
                e.layer = ClampLayer(raw);
                Refilter(e);
            }
        }
    }

    void Refilter(Entry& e) {
        ShapesChanged();
        for (b2Body* b : {e.body, e.sensorBody})
            if (b)
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }

    // Puts the companion where its kinematic body is. Doing so again while both stay still
    // changes nothing in Box2D, unless a change elsewhere still waits for its search for new
    // contacts (which any placing starts); then it is done as before.
    void FollowStill(Entry& e) {
        b2Body* b = e.body;
        b2Body* s = e.sensorBody;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        b2Vec2 v = b->GetLinearVelocity();
        bool still = v == b2Vec2(0, 0);
        if (e.sensorSettled && still && !wakeSensors && p == e.sensorSettledPos &&
            a == e.sensorSettledAngle && s->GetPosition() == p && s->GetAngle() == a &&
            s->GetLinearVelocity() == b2Vec2(0, 0))
            return;
        s->SetTransform(p, a);
        s->SetLinearVelocity(v);
        e.sensorSettled = still;
        e.sensorSettledPos = p;
        e.sensorSettledAngle = a;
    }

    void PlaceAt(Entry& e, b2Vec2 pos, float angle) {
        e.sensorSettled = false;
        e.body->SetTransform(pos, angle);
        if (e.sensorBody) e.sensorBody->SetTransform(pos, angle);
        e.bPos = pos;
        e.bAngle = angle;
        if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
    }

    // Makes the Box2D side of an object match its components: body, type, fixtures, on/off.
    void Refresh(Entry* e) {
        syncStale = true;
        ShapesChanged();
        activeStale = true;
        if (world.IsLocked()) {
            pending.push_back(e->go);
            return;
        }
        if (!e->rb && e->colliders.empty()) {
            Remove(e);
            return;
        }
        bool want = e->go->activeInHierarchy() && !e->go->destroyed();
        b2BodyType type = DesiredType(*e);
        if (!e->body) {
            if (!want) return;
            b2BodyDef def;
            def.type = type;
            if (!PoseOf(*e, def.position, def.angle, e->tPos, e->tAngle)) return;
            def.userData.pointer = reinterpret_cast<uintptr_t>(e);
            e->body = world.CreateBody(&def);
            e->bPos = def.position;
            e->bAngle = def.angle;
            e->enabled = true;
            e->teleportNext = true;
            if (e->rb) {
                e->rb->body_ = e->body;
                if (type != b2_staticBody) {
                    e->body->SetLinearVelocity(ToB2(e->rb->velocity_));
                    e->body->SetAngularVelocity(e->rb->angularVelocity_);
                }
            }
        } else if (e->rb) {
            e->rb->body_ = e->body;
        }
        // Triggers move between the body and the companion in SyncColliders when the body
        // becomes dynamic or stops being so.
        if (e->body->GetType() != type) e->body->SetType(type);
        ApplyBodySettings(*e);
        SyncColliders(*e, true);
        UpdateSwept(*e);
        if (want != e->enabled) {
            if (want) {
                b2Vec2 pos;
                float angle;
                if (PoseOf(*e, pos, angle, e->tPos, e->tAngle)) PlaceAt(*e, pos, angle);
                e->teleportNext = true;
            }
            e->body->SetEnabled(want);
            if (e->sensorBody) e->sensorBody->SetEnabled(want);
            e->enabled = want;
        }
    }

    // A dynamic bullet whose only solid shape is a circle is swept by the world itself.
    void UpdateSwept(Entry& e) {
        b2Fixture* circle = nullptr;
        bool ok = e.rb && e.rb->isBullet() && e.body && e.body->GetType() == b2_dynamicBody;
        if (ok) {
            for (b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) {
                if (f->IsSensor() || !ColliderOf(f)) continue;
                if (circle || f->GetType() != b2Shape::e_circle) {
                    ok = false;
                    break;
                }
                circle = f;
            }
        }
        // Round bullets that may hit each other are left to Box2D, which shares the impulse.
        if (!circle || Collides(e, e)) ok = false;
        e.sweptFixture = ok ? circle : nullptr;
        if (ok == e.swept) return;
        e.swept = ok;
        ApplyBodySettings(e);
        Refilter(e);
    }

    void RunPending() {
        if (pending.empty() && doomed.empty()) return;
        for (b2Fixture* f : doomed) f->GetBody()->DestroyFixture(f);
        doomed.clear();
        auto list = std::move(pending);
        pending.clear();
        for (GameObject* go : list)
            if (Entry* e = Find(go)) Refresh(e);
    }

    // Pushes transform changes into the bodies. Before a step, tweened kinematic bodies are
    // swept towards their transform; for a query everything is placed at once.
    void SyncEntry(Entry& e, bool forStep, float dt) {
        if (!e.body || !e.enabled) return;
        b2Vec2 pos;
        float angle;
        Vec2 tPos;
        float tAngle;
        bool ok = CachedPoseOf(e, pos, angle, tPos, tAngle);
        SyncColliders(e, false);
        if (e.rb) UpdateSwept(e);
        if (!ok) return;
        b2Body* b = e.body;
        if (b->GetType() == b2_kinematicBody) {
            if (e.teleportNext || !forStep) {
                if (!(tPos == e.tPos) || tAngle != e.tAngle || e.teleportNext) {
                    // A query sees the transform now; the step still sweeps from bPos.
                    b->SetTransform(pos, angle);
                    if (e.sensorBody) e.sensorBody->SetTransform(pos, angle);
                    e.sensorSettled = false;
                    if (forStep) PlaceAt(e, pos, angle);
                }
                e.tPos = tPos;
                e.tAngle = tAngle;
                if (forStep) e.teleportNext = false;
                return;
            }
            e.tPos = tPos;
            e.tAngle = tAngle;
            b2Vec2 d = pos - e.bPos;
            float da = angle - e.bAngle;
            if (SamePose(pos, angle, e.bPos, e.bAngle)) {
                // Not moved by the transform; keep the body where its own velocity took it.
                if (e.sensorBody) FollowStill(e);
                return;
            }
            if (d.Length() > kMaxSweep || std::fabs(da) > kMaxSweepAngle) {
                PlaceAt(e, pos, angle);
                return;
            }
            if (!SamePose(b->GetPosition(), b->GetAngle(), e.bPos, e.bAngle))
                b->SetTransform(e.bPos, e.bAngle);
            e.savedVelocity = b->GetLinearVelocity();
            e.savedAngularVelocity = b->GetAngularVelocity();
            e.sensorSettled = false;
            b2Vec2 v = (1.f / dt) * d;
            b->SetLinearVelocity(v);
            b->SetAngularVelocity(da / dt);
            if (e.sensorBody) {
                e.sensorBody->SetTransform(e.bPos, e.bAngle);
                e.sensorBody->SetLinearVelocity(v);
            }
            e.driven = true;
            return;
        }
        if (!(tPos == e.tPos) || tAngle != e.tAngle || (forStep && e.teleportNext)) {
            PlaceAt(e, pos, angle);  // teleport; a dynamic body keeps its velocity
            e.tPos = tPos;
            e.tAngle = tAngle;
        }
        if (forStep) e.teleportNext = false;
    }

    // After the step: moving bodies write their pose to the transform.
    void WriteBack(Entry& e) {
        if (!e.body || !e.enabled) return;
        b2Body* b = e.body;
        if (e.driven) {
            e.driven = false;
            b->SetLinearVelocity(e.savedVelocity);
            b->SetAngularVelocity(e.savedAngularVelocity);
            if (e.sensorBody) e.sensorBody->SetLinearVelocity(b2Vec2(0, 0));
            e.bPos = b->GetPosition();
            e.bAngle = b->GetAngle();
            return;
        }
        if (b->GetType() == b2_staticBody || !e.rb) return;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        if (p == e.bPos && a == e.bAngle) return;
        Transform* t = e.go->transform();
        float z = t->position().z;
        t->SetPosition({p.x, p.y, z});
        if (a != e.bAngle) t->SetEulerZ(a * kRad2Deg);
        Vec3 np = t->position();
        e.tPos = {np.x, np.y};
        e.tAngle = t->eulerZ();
        e.bPos = p;
        e.bAngle = a;
        if (e.sensorBody) e.sensorBody->SetLinearVelocity(b2Vec2(0, 0));
    }

    // The fastest a non-static body other than a swept one moves in this step.
    float FastestObstacle(float dt) {
        float most = 0;
        for (Entry* p : Active()) {
            const Entry& e = *p;
            if (!e.body || !e.enabled || e.swept || e.body->GetType() == b2_staticBody) continue;
            most = std::max(most, e.body->GetLinearVelocity().Length() * dt);
        }
        return most;
    }

    struct Candidate {
        b2Fixture* fixture;
        Entry* entry;
    };
    std::vector<Candidate> candidates;

    // Moves every swept body over the step: its centre travels along its velocity and bounces
    // off each solid shape it meets at the exact moment of contact (relative to the shape's own
    // motion over the step), keeping its angle of reflection at any speed. Box2D then steps with
    // these bodies held still, so it only reports their triggers.
    void SweepBodies(float dt) {
        float reach = -1;
        for (Entry* p : Active()) {
            Entry& e = *p;
            if (!e.swept || !e.body || !e.enabled || !e.sweptFixture) continue;
            if (reach < 0) reach = FastestObstacle(dt);
            SweepOne(e, dt, reach);
        }
    }

    void SweepOne(Entry& e, float dt, float reach) {
        b2Body* b = e.body;
        b2Fixture* self = e.sweptFixture;
        const auto* circle = static_cast<const b2CircleShape*>(self->GetShape());
        const float r = circle->m_radius;
        b2Vec2 pos = b->GetPosition();
        b2Vec2 centre = b2Mul(b->GetTransform(), circle->m_p);
        b2Vec2 v = b->GetLinearVelocity();
        v += (dt * e.rb->gravityScale()) * world.GetGravity();
        if (b->GetMass() > 0) v += (dt / b->GetMass()) * ToB2(e.rb->force_);
        if (e.rb->linearDamping() > 0) v *= 1.f / (1.f + dt * e.rb->linearDamping());
        // Every shape the body can reach in this step, however it bounces.
        float span = v.Length() * dt + r + reach + b2_linearSlop;
        b2AABB box;
        box.lowerBound = centre - b2Vec2(span, span);
        box.upperBound = centre + b2Vec2(span, span);
        candidates.clear();
        // Box2D's world query, walked here so the callback is inlined: the same tree walk, so
        // the candidates come in the same order.
        struct Query {
            Impl* m;
            Entry* self;
            const b2BroadPhase* broadPhase;
            bool QueryCallback(int32 proxyId) {
                auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
                b2Fixture* f = proxy->fixture;
                if (f->IsSensor() || !ColliderOf(f)) return true;
                Entry* o = EntryOf(f);
                if (!o || o == self || o->swept || !m->Collides(*self, *o)) return true;
                m->candidates.push_back({f, o});
                return true;
            }
        } query;
        query.m = this;
        query.self = &e;
        query.broadPhase = &world.GetContactManager().m_broadPhase;
        query.broadPhase->Query(&query, box);

        float elapsed = 0;  // of dt
        for (int bounce = 0; bounce <= kMaxSweepBounces && elapsed < dt; ++bounce) {
            const float left = dt - elapsed;
            float bestT = 2;
            physics_detail::SweepHit best;
            const Candidate* hitBy = nullptr;
            for (const Candidate& c : candidates) {
                b2Body* ob = c.fixture->GetBody();
                b2Vec2 ov = ob->GetLinearVelocity();
                b2Transform xf = ob->GetTransform();
                xf.p += elapsed * ov;
                physics_detail::SweepHit hit;
                if (!physics_detail::SweepCircle(centre, r, left * (v - ov), *c.fixture->GetShape(),
                                                 xf, hit))
                    continue;
                if (hit.t < bestT) {
                    bestT = hit.t;
                    best = hit;
                    hitBy = &c;
                }
            }
            if (!hitBy || bounce == kMaxSweepBounces) {
                if (!hitBy) centre += left * v;
                break;
            }
            centre += (bestT * left) * v;
            elapsed += bestT * left;
            b2Fixture* of = hitBy->fixture;
            b2Vec2 ov = of->GetBody()->GetLinearVelocity();
            b2Vec2 n = best.normal;
            if (best.depth > 0) centre += best.depth * n;  // started inside: put it back out
            b2Vec2 rel = v - ov;
            float vn = b2Dot(rel, n);
            Entry::Touch touch{of, hitBy->entry->id};
            if (std::find(e.touching.begin(), e.touching.end(), touch) == e.touching.end() &&
                std::find(e.touchedNow.begin(), e.touchedNow.end(), touch) == e.touchedNow.end()) {
                events.push_back(ContactEvent{ColliderOf(self), ColliderOf(of), e.id,
                                              hitBy->entry->id, false, centre - r * n, -n, v, ov});
            }
            if (std::find(e.touchedNow.begin(), e.touchedNow.end(), touch) == e.touchedNow.end())
                e.touchedNow.push_back(touch);
            float restitution = std::max(self->GetRestitution(), of->GetRestitution());
            float friction = std::sqrt(self->GetFriction() * of->GetFriction());
            b2Vec2 tangent = rel - vn * n;
            rel -= ((1.f + restitution) * vn) * n;
            float vt = tangent.Length();
            if (friction > 0 && vt > 0) {
                float cut = std::min(vt, friction * (1.f + restitution) * -vn);
                rel -= (cut / vt) * tangent;
            }
            v = rel + ov;
        }
        // What it hit and still touches at the end of the step stays a standing contact.
        e.touching.clear();
        if (!e.touchedNow.empty()) {
            b2CircleShape probe;
            probe.m_radius = r + b2_linearSlop;
            b2Transform at;
            at.Set(centre, 0);
            for (const Entry::Touch& t : e.touchedNow) {
                b2Body* ob = t.fixture->GetBody();
                b2Transform xf = ob->GetTransform();
                xf.p += dt * ob->GetLinearVelocity();
                if (b2TestOverlap(&probe, 0, t.fixture->GetShape(), 0, at, xf))
                    e.touching.push_back(t);
            }
            e.touchedNow.clear();
        }
        e.sweptPos = pos + (centre - b2Mul(b->GetTransform(), circle->m_p));
        e.sweptVelocity = v;
        b->SetTransform(e.sweptPos, b->GetAngle());
        // Asleep through Box2D's step: it neither moves the body nor spends an island on it,
        // and still reports its triggers against the awake bodies around it.
        b->SetAwake(false);
    }

    static bool Overlap(const b2AABB& a, const b2AABB& b) {
        constexpr float kSlack = 0.01f;
        return a.lowerBound.x <= b.upperBound.x + kSlack && b.lowerBound.x <= a.upperBound.x + kSlack &&
               a.lowerBound.y <= b.upperBound.y + kSlack && b.lowerBound.y <= a.upperBound.y + kSlack;
    }
    // The bounds of all of a body's shapes; false when it has none.
    static bool BoundsOf(const b2Body* b, b2AABB& out) {
        bool any = false;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                if (!any)
                    out = f->GetAABB(i);
                else
                    out.Combine(f->GetAABB(i));
                any = true;
            }
        return any;
    }
    // Box2D checks a contact only while one of its bodies is awake (and not static); it stays
    // as it was otherwise. A body that did not move since the last step
    // does not change whether its contacts touch.
    static bool ActiveInStep(const b2Body* b) {
        return b->GetType() != b2_staticBody && b->IsAwake();
    }
    // Whether Box2D's check of this contact could change it now: it touches (and may stop), its
    // bounds no longer meet (Box2D drops it), or the shapes' bounds meet (it may begin).
    bool MayChange(b2Contact* c) const {
        if (c->IsTouching()) return true;
        const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
        const b2AABB& a = c->GetFixtureA()->GetAABB(c->GetChildIndexA());
        const b2AABB& b = c->GetFixtureB()->GetAABB(c->GetChildIndexB());
        // A fixture's bounds are the first field of its broad-phase proxy.
        int proxyA = reinterpret_cast<const b2FixtureProxy*>(&a)->proxyId;
        int proxyB = reinterpret_cast<const b2FixtureProxy*>(&b)->proxyId;
        return !bp.TestOverlap(proxyA, proxyB) || Overlap(a, b);
    }
    // Touches a dynamic body with solid shapes: Box2D solves them together, and this body's
    // sleep time decides when that island sleeps, so it is left to Box2D.
    static bool InIsland(b2Body* b) {
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
            b2Contact* c = ce->contact;
            if (ce->other->GetType() == b2_dynamicBody && c->IsTouching() &&
                !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor())
                return true;
        }
        return false;
    }
    bool MovedSinceStep(b2Body* b) {
        Entry* e = reinterpret_cast<Entry*>(b->GetUserData().pointer);
        if (!e) return true;
        return e->stepPose[b == e->body ? 0 : 1].moved;
    }

    // Trigger companions sleep through Box2D's step unless one of their contacts may change:
    // the companion moved or moves, or a body that Box2D would not check (asleep, such as a swept
    // ball, or static) moved and touches, or may touch, its triggers. Asleep, a companion
    // costs Box2D nothing (no island, no contact updates), and the trigger reports are the same.
    struct Mover {
        b2Body* body;
        b2AABB bounds;
    };
    std::vector<Mover> movers;  // moved, and not checked by Box2D on their own
    bool needsContinuous = false;
    void SettleSensors() {
        movers.clear();
        needsContinuous = false;
        for (Entry* p : Active()) {
            Entry& e = *p;
            if (!e.body || !e.enabled) continue;
            b2Body* bodies[2] = {e.body, e.sensorBody};
            for (int k = 0; k < 2; ++k) {
                b2Body* b = bodies[k];
                Entry::StepPose& sp = e.stepPose[k];
                if (!b) {
                    sp.known = false;
                    continue;
                }
                b2Vec2 pos = b->GetPosition();
                float a = b->GetAngle();
                sp.moved = !sp.known || !(pos == sp.p) || a != sp.a;
                sp.p = pos;
                sp.a = a;
                sp.known = true;
                if (k == 1) continue;
                // A still kinematic body sleeps at once rather than after half a second: awake,
                // it costs an island every step and changes nothing.
                if (!sp.moved && !e.driven && b->GetType() == b2_kinematicBody && b->IsAwake() &&
                    b->GetLinearVelocity() == b2Vec2(0, 0) && b->GetAngularVelocity() == 0 &&
                    !InIsland(b))
                    b->SetAwake(false);
                b2AABB box;
                if (sp.moved && !ActiveInStep(b) && BoundsOf(b, box)) movers.push_back({b, box});
                if (!e.swept && b->GetType() == b2_dynamicBody)
                    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                        if (!f->IsSensor()) needsContinuous = true;
            }
        }
        for (Entry* p : Active()) {
            Entry& e = *p;
            b2Body* s = e.sensorBody;
            if (!s || !e.body || !e.enabled) continue;
            bool awake = wakeSensors || e.stepPose[1].moved ||
                         !(s->GetLinearVelocity() == b2Vec2(0, 0)) || s->GetAngularVelocity() != 0;
            for (b2ContactEdge* ce = s->GetContactList(); ce && !awake; ce = ce->next)
                if (!ActiveInStep(ce->other) && MovedSinceStep(ce->other) && MayChange(ce->contact))
                    awake = true;
            b2AABB box;
            if (!awake && BoundsOf(s, box))
                for (std::size_t i = 0; i < movers.size() && !awake; ++i)
                    if (movers[i].body != s && Overlap(box, movers[i].bounds)) awake = true;
            if (awake != s->IsAwake()) s->SetAwake(awake);
        }
        wakeSensors = false;
    }


    // After Box2D's step: the swept bodies wake with their new velocity; forces are spent.
    void RestoreSwept() {
        for (const auto& p : entries) {
            Entry& e = *p;
            if (e.rb) e.rb->force_ = {};
            if (!e.swept || !e.body || !e.enabled || !e.sweptFixture) continue;
            b2Body* b = e.body;
            if (!(b->GetPosition() == e.sweptPos)) b->SetTransform(e.sweptPos, b->GetAngle());
            b->SetAwake(true);
            b->SetLinearVelocity(e.sweptVelocity);
        }
    }

    bool Alive(const ContactEvent& ev) const {
        if (!scene) return false;
        GameObject* a = scene->Resolve(ev.idA);
        GameObject* b = scene->Resolve(ev.idB);
        return a && b && a->activeInHierarchy() && b->activeInHierarchy() && ev.a->enabled() &&
               ev.b->enabled();
    }

    void DeliverSide(const ContactEvent& ev, bool fromA) {
        Collider2D* self = fromA ? ev.a : ev.b;
        Collider2D* other = fromA ? ev.b : ev.a;
        Collision2D col;
        if (!ev.trigger) {
            col.gameObject = other->gameObject();
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = other->attachedRigidbody();
            col.point = FromB2(ev.point);
            col.normal = FromB2(fromA ? -ev.normal : ev.normal);
            col.relativeVelocity =
                fromA ? FromB2(ev.velocityB - ev.velocityA) : FromB2(ev.velocityA - ev.velocityB);
        }
        GameObject* go = self->gameObject();
        const auto& comps = go->components();
        // Only a handler can switch either side off: look again after each call.
        if (!Alive(ev)) return;
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (ev.trigger)
                c->OnTriggerEnter2D(other);
            else
                c->OnCollisionEnter2D(col);
            if (!Alive(ev)) return;
        }
    }

    void Deliver() {
        auto list = std::move(events);
        events.clear();
        for (const ContactEvent& ev : list) {
            if (!Alive(ev)) continue;
            DeliverSide(ev, true);
            DeliverSide(ev, false);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetAutoClearForces(false);
}

void PhysicsWorld::ForceAdded() { impl_->forcesAdded = true; }

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        if (e->rb) {
            e->rb->world_ = nullptr;
            e->rb->body_ = nullptr;
        }
        for (Collider2D* c : e->colliders) {
            c->world_ = nullptr;
            c->fixture_ = nullptr;
        }
    }
}

PhysicsWorld* PhysicsWorld::Of(Scene* scene) {
    if (!scene) return nullptr;
    // Queries ask for the world many times a frame; scene serials are never reused, and a
    // scene's systems live as long as it does.
    static std::uint64_t lastSerial = 0;
    static PhysicsWorld* last = nullptr;
    if (last && scene->serial() == lastSerial) return last;
    PhysicsWorld* w = scene->GetSystem<PhysicsWorld>();
    if (!w) w = scene->AddSystem<PhysicsWorld>();
    if (!w->impl_->scene) w->impl_->scene = scene;
    lastSerial = scene->serial();
    last = w;
    return w;
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    ++m.bodyMoves;
    m.RunPending();
    for (Entry* e : m.Active()) m.SyncEntry(*e, true, dt);
    m.stepping = true;
    m.SweepBodies(dt);
    m.SettleSensors();
    // Box2D's continuous pass only acts on solid contacts of dynamic bodies that it moves
    // itself; swept bodies and trigger companions have none, so without such a body it is skipped.
    m.world.SetContinuousPhysics(m.needsContinuous);
    m.world.Step(dt, kVelocityIterations, kPositionIterations);
    if (m.forcesAdded) {
        m.world.ClearForces();
        m.forcesAdded = false;
    }
    m.RestoreSwept();
    m.stepping = false;
    m.RunPending();
    for (Entry* e : m.Active()) m.WriteBack(*e);
    m.syncStale = true;
    m.Deliver();
}

void PhysicsWorld::SyncTransforms() {
    Impl& m = *impl_;
    if (m.world.IsLocked()) return;
    // Collider fields and layers changed without a move are picked up from the next frame on.
    if (!m.syncStale && m.pending.empty() && m.doomed.empty() &&
        m.syncedChanges == Transform::ChangeCount() && m.syncedFrame == Time::frameCount())
        return;
    ++m.bodyMoves;
    m.RunPending();
    for (Entry* e : m.Active()) m.SyncEntry(*e, false, Time::fixedDeltaTime);
    m.syncStale = false;
    m.syncedChanges = Transform::ChangeCount();
    m.syncedFrame = Time::frameCount();
}

void PhysicsWorld::OnObjectDestroyed(GameObject* go) {
    Entry* e = impl_->Find(go);
    if (!e) return;
    if (e->rb) e->rb->world_ = nullptr;
    for (Collider2D* c : e->colliders) c->world_ = nullptr;
    impl_->Remove(e);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity(ToB2(g)); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " +
                  std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    auto& mx = impl_->matrix;
    if (ignore) {
        mx[a] &= ~(1u << b);
        mx[b] &= ~(1u << a);
    } else {
        mx[a] |= 1u << b;
        mx[b] |= 1u << a;
    }
    if (impl_->world.IsLocked()) return;
    for (auto& e : impl_->entries)
        if (e->layer == a || e->layer == b) impl_->Refilter(*e);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return ((impl_->matrix[a] >> b) & 1u) == 0;
}

unsigned PhysicsWorld::CollisionMask(int layer) const {
    return impl_->matrix[ClampLayer(layer)];
}

void PhysicsWorld::BeginRaycastBatch() { ++impl_->batch.depth; }

void PhysicsWorld::EndRaycastBatch() {
    Impl::Batch& b = impl_->batch;
    if (b.depth > 0 && --b.depth == 0) {
        b.listed = false;
        b.shapes.clear();
    }
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    float len = direction.Length();
    if (!(len > 1e-6f) || !std::isfinite(len) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !(distance > 0))
        return hit;
    if (!(distance <= Physics2D::kMaxCastDistance)) distance = Physics2D::kMaxCastDistance;
    SyncTransforms();
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 p2 = p1 + (distance / len) * ToB2(direction);
    if ((p2 - p1).LengthSquared() <= 0) return hit;

    // Box2D's world ray cast, with the shapes this query ignores (triggers, other layers) left
    // out before their shape is cast against: the tree is walked the same way and the same
    // closest hit comes out.
    struct Callback {
        const b2BroadPhase* broadPhase;
        unsigned mask;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            Collider2D* c = Impl::ColliderOf(f);
            Entry* e = Impl::EntryOf(f);
            if (!c || !e || f->IsSensor() || !((mask >> e->layer) & 1u)) return -1;
            b2RayCastOutput output;
            if (!f->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            best = f;
            fraction = output.fraction;
            point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            normal = output.normal;
            return fraction;
        }
    } cb;
    cb.broadPhase = &impl_->world.GetContactManager().m_broadPhase;
    cb.mask = static_cast<unsigned>(layerMask);
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    if (!(impl_->batch.depth > 0 && impl_->BatchRaycast(cb.mask, input, cb.best, cb.fraction,
                                                        cb.point, cb.normal)))
        cb.broadPhase->RayCast(&cb, input);
    if (!cb.best) return hit;
    Collider2D* c = Impl::ColliderOf(cb.best);
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.rigidbody = c->attachedRigidbody();
    hit.point = FromB2(cb.point);
    hit.normal = FromB2(cb.normal);
    hit.fraction = cb.fraction;
    hit.distance = cb.fraction * distance;
    return hit;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 point, float radius, int layerMask,
                                                     bool firstOnly) {
    std::vector<Collider2D*> out;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || std::isnan(radius)) return out;
    SyncTransforms();
    struct Callback : b2QueryCallback {
        unsigned mask;
        bool firstOnly;
        bool isPoint;
        b2CircleShape circle;
        b2Transform xf;
        b2Vec2 p;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = Impl::ColliderOf(f);
            Entry* e = Impl::EntryOf(f);
            if (!c || !e || f->IsSensor()) return true;
            if (!((mask >> e->layer) & 1u)) return true;
            bool overlap = isPoint ? f->TestPoint(p)
                                   : b2TestOverlap(&circle, 0, f->GetShape(), 0, xf,
                                                   f->GetBody()->GetTransform());
            if (!overlap) return true;
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return !firstOnly;
        }
    } cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.firstOnly = firstOnly;
    cb.isPoint = !(radius > 0);
    cb.p = ToB2(point);
    cb.circle.m_radius = std::max(radius, 0.f);
    cb.xf.Set(cb.p, 0);
    cb.out = &out;
    float r = std::max(radius, 0.f) + b2_linearSlop;
    b2AABB box;
    box.lowerBound = cb.p - b2Vec2(r, r);
    box.upperBound = cb.p + b2Vec2(r, r);
    impl_->world.QueryAABB(&cb, box);
    return out;
}

bool PhysicsWorld::stepping() const { return impl_->stepping; }
int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

void PhysicsWorld::Attach(Rigidbody2D* rb) {
    Entry* e = impl_->FindOrMake(rb->gameObject());
    if (e->rb && e->rb != rb) {
        Log::Warn("Physics: '" + rb->gameObject()->name() +
                  "' has a second Rigidbody2D; only the first one is used");
        return;
    }
    e->rb = rb;
    rb->world_ = this;
    impl_->Refresh(e);
}

void PhysicsWorld::Attach(Collider2D* c) {
    Entry* e = impl_->FindOrMake(c->gameObject());
    if (std::find(e->colliders.begin(), e->colliders.end(), c) == e->colliders.end())
        e->colliders.push_back(c);
    c->world_ = this;
    impl_->Refresh(e);
}

void PhysicsWorld::Detach(Rigidbody2D* rb) {
    rb->world_ = nullptr;
    Entry* e = impl_->Find(rb->gameObject());
    if (!e || e->rb != rb) return;
    // The body stays for the colliders alone (it turns into a static collider's body).
    e->rb = nullptr;
    rb->body_ = nullptr;
    impl_->Refresh(e);
}

void PhysicsWorld::Detach(Collider2D* c) {
    c->world_ = nullptr;
    Entry* e = impl_->Find(c->gameObject());
    if (!e) return;
    impl_->FreeFixture(c);
    std::erase(e->colliders, c);
    impl_->Refresh(e);
}

void PhysicsWorld::Teleport(GameObject* go) {
    Impl& m = *impl_;
    Entry* e = m.Find(go);
    if (!e || m.world.IsLocked()) return;
    ++m.bodyMoves;
    m.RunPending();
    if (!e->body || !e->enabled) return;
    b2Vec2 pos;
    float angle;
    if (!m.PoseOf(*e, pos, angle, e->tPos, e->tAngle)) return;
    m.PlaceAt(*e, pos, angle);
}

void PhysicsWorld::Changed(GameObject* go) {
    if (Entry* e = impl_->Find(go)) impl_->Refresh(e);
}

}  // namespace eng
