#include "engine/physics/swept_circle.h"

#include <cmath>

namespace eng::physics_detail {

namespace {

// The entering root of |p + t d - c| = R for t in [0, 1], with p outside the circle.
bool RayCircle(b2Vec2 p, b2Vec2 d, b2Vec2 c, float R, float& t) {
    b2Vec2 m = p - c;
    float b = b2Dot(m, d);
    if (b >= 0) return false;  // moving away or along
    float a = b2Dot(d, d);
    float cc = b2Dot(m, m) - R * R;
    float disc = b * b - a * cc;
    if (disc < 0 || a <= 0) return false;
    float root = (-b - std::sqrt(disc)) / a;
    if (root > 1) return false;
    t = root < 0 ? 0 : root;
    return true;
}

// Overlap of a circle (centre p, radius R) with the circle at c (already expanded by R).
bool OverlapCircle(b2Vec2 p, b2Vec2 c, float R, b2Vec2 d, b2Vec2& n, float& depth) {
    b2Vec2 m = p - c;
    float dist2 = b2Dot(m, m);
    if (dist2 >= R * R) return false;
    float dist = std::sqrt(dist2);
    if (dist > 1e-6f) {
        n = (1.f / dist) * m;
    } else {
        float len = d.Length();
        n = len > 0 ? (-1.f / len) * d : b2Vec2(0, 1);
    }
    depth = R - dist;
    return true;
}

bool SweepPolygon(b2Vec2 p, float R, b2Vec2 d, const b2PolygonShape& poly, b2Vec2& n,
                  float& t, float& depth) {
    const int count = poly.m_count;
    const b2Vec2* v = poly.m_vertices;
    const b2Vec2* nv = poly.m_normals;
    // The edge the centre is furthest out of.
    int best = 0;
    float sep = -b2_maxFloat;
    for (int i = 0; i < count; ++i) {
        float s = b2Dot(nv[i], p - v[i]);
        if (s > sep) {
            sep = s;
            best = i;
        }
    }
    if (sep < R) {
        // Already within reach: find the closest feature.
        b2Vec2 v1 = v[best];
        b2Vec2 v2 = v[best + 1 < count ? best + 1 : 0];
        bool overlap = true;
        if (sep <= 0) {
            n = nv[best];
            depth = R - sep;
        } else if (b2Dot(p - v1, v2 - v1) <= 0) {
            overlap = OverlapCircle(p, v1, R, d, n, depth);
        } else if (b2Dot(p - v2, v1 - v2) <= 0) {
            overlap = OverlapCircle(p, v2, R, d, n, depth);
        } else {
            n = nv[best];
            depth = R - sep;
        }
        if (overlap) {
            t = 0;
            return true;
        }
    }
    // Outside: the first crossing of the polygon grown by R (edges pushed out, corners rounded).
    bool found = false;
    t = 2;
    for (int i = 0; i < count; ++i) {
        float dn = b2Dot(d, nv[i]);
        if (dn >= 0) continue;
        float s = b2Dot(nv[i], p - v[i]);
        if (s < R) continue;  // behind this edge's grown line already: a corner comes first
        float ti = (R - s) / dn;
        if (ti > 1 || ti >= t) continue;
        b2Vec2 q = p + ti * d;
        b2Vec2 e = v[i + 1 < count ? i + 1 : 0] - v[i];
        float u = b2Dot(q - v[i], e);
        if (u < 0 || u > b2Dot(e, e)) continue;
        t = ti;
        n = nv[i];
        found = true;
    }
    for (int i = 0; i < count; ++i) {
        float ti;
        if (!RayCircle(p, d, v[i], R, ti) || ti >= t) continue;
        t = ti;
        b2Vec2 m = p + ti * d - v[i];
        float len = m.Length();
        n = len > 1e-7f ? (1.f / len) * m : nv[i];
        found = true;
    }
    depth = 0;
    return found;
}

}  // namespace

bool SweepCircle(b2Vec2 p, float r, b2Vec2 d, const b2Shape& shape, const b2Transform& xf,
                 SweepHit& hit) {
    b2Vec2 lp = b2MulT(xf, p);
    b2Vec2 ld = b2MulT(xf.q, d);
    b2Vec2 n(0, 1);
    float t = 1, depth = 0;
    bool found = false;
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        float R = r + c.m_radius;
        if (OverlapCircle(lp, c.m_p, R, ld, n, depth)) {
            t = 0;
            found = true;
        } else {
            found = RayCircle(lp, ld, c.m_p, R, t);
            if (found) {
                b2Vec2 m = lp + t * ld - c.m_p;
                float len = m.Length();
                n = len > 1e-7f ? (1.f / len) * m : b2Vec2(0, 1);
            }
        }
    } else if (shape.GetType() == b2Shape::e_polygon) {
        found = SweepPolygon(lp, r, ld, static_cast<const b2PolygonShape&>(shape), n, t, depth);
    }
    if (!found) return false;
    // Touching or overlapping but moving out (or along): nothing stops the circle.
    if (t == 0 && b2Dot(ld, n) >= 0) return false;
    hit.t = t;
    hit.normal = b2Mul(xf.q, n);
    hit.depth = depth;
    return true;
}

}  // namespace eng::physics_detail
