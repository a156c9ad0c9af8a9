/*
 * Plain in-memory form of one server event, with its request type held as an integer code and its
 * parameters, property values and users held by value, so copying a record copies them too.
 */
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/NamedValue.h"
#include "model/ScriptEventRecord.h"
#include "store/EventParamRecord.h"

// Request types of a server event ("GET", "POST", "LOAD").
struct EventMethod {
    static constexpr std::int32_t Get = 0;
    static constexpr std::int32_t Post = 1;
    static constexpr std::int32_t Load = 2;
};

// One server ("ajax") event with its parameters.
struct ServerEventRecord {
    // An unfilled record is a designer event of type GET with regenerate 1 and version 1.0.
    std::int32_t origin = EventOrigin::Designer;
    std::wstring identifier;
    std::wstring name;
    std::int32_t requestType = EventMethod::Get;
    std::vector<EventParamRecord> parameters;
    std::wstring mainFunction;
    std::wstring dataScript;
    std::wstring logicScript;
    std::wstring className;
    std::wstring description;
    std::wstring extraText;
    std::vector<NamedValue> propertyValues;
    std::int32_t regenerate = 1;
    std::wstring signature;
    // A set, so a repeated user is held once and iteration is in sorted order.
    std::set<std::wstring> users;
    float version = 1.0f;
    std::wstring author;
};
