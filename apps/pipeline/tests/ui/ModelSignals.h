/*
 * Subscribes to a Qt item model's reset, insertion and data-change signals and tallies them, so
 * that a test can tell how a change was announced and not just that the data is right.
 */
#pragma once
// Counts what a model announced to its views.
#include <QAbstractItemModel>

namespace pipeline_test {

struct ModelSignals {
  explicit ModelSignals(QAbstractItemModel& model) {
    QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    // Counts signals, not rows: one announcement covering ten rows adds 1.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++rowsInserted; });
    QObject::connect(&model, &QAbstractItemModel::columnsInserted, [this] { ++columnsInserted; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                       ++changes;
                       lastTop = topLeft.row();
                       lastBottom = bottomRight.row();
                     });
  }
  int resets = 0;
  int rowsInserted = 0;
  int columnsInserted = 0;
  int changes = 0;
  // No valid row is -1, so it means no change was seen yet.
  int lastTop = -1;
  int lastBottom = -1;
};

} // namespace pipeline_test
