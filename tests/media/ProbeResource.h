// Test recipes that note their loads and the deletion of their images, for the tests of
// resource counting.
#pragma once

#include "media/ImageResource.h"
#include "media/PlainImage.h"

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// An image that notes its deletion.
class ProbeImage : public PlainImage {
public:
    ProbeImage(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    ~ProbeImage() override { m_log.push_back("unload " + m_name); }

private:
    std::string m_name;
    Log& m_log;
};

// A recipe that counts its loads and can be made to fail them.
class ProbeResource : public ImageResource {
public:
    ProbeResource(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    ~ProbeResource() override { m_log.push_back("delete " + m_name); }

    bool Load() override {
        ++loads;
        if (failing) {
            return false;
        }
        Store(new ProbeImage(m_name, m_log));
        return true;
    }

    int loads = 0;
    bool failing = false;

private:
    std::string m_name;
    Log& m_log;
};

inline int Unloads(const Log& log) {
    int n = 0;
    for (const std::string& e : log) {
        n += e.rfind("unload", 0) == 0;
    }
    return n;
}
