// Test helper: runs a statement that must fail a fatal check (or throw `Xmsg`) whose text
// contains the given condition text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "standard/exceptions.h"

#define EXPECT_FATAL(statement, conditionText)                                                   \
  do {                                                                                           \
    try {                                                                                        \
      statement;                                                                                 \
      ADD_FAILURE() << "no fatal check failed; expected " << (conditionText);                    \
    } catch (const Xfatal& failure) {                                                            \
      EXPECT_NE(std::string(failure.why().c_str()).find(conditionText), std::string::npos)       \
          << failure.why().c_str();                                                              \
    }                                                                                            \
  } while (0)

#define EXPECT_XMSG(statement, messageText)                                                      \
  do {                                                                                           \
    try {                                                                                        \
      statement;                                                                                 \
      ADD_FAILURE() << "no Xmsg; expected " << (messageText);                                    \
    } catch (const Xfatal& failure) {                                                            \
      ADD_FAILURE() << "fatal check instead of Xmsg: " << failure.why().c_str();                 \
    } catch (const Xmsg& failure) {                                                              \
      EXPECT_STREQ(failure.why().c_str(), messageText);                                          \
    }                                                                                            \
  } while (0)
