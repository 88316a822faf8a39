#pragma once
// The unit quantity calculator: converts a quantity and a unit price from one system weight
// unit into another. A window of its own beside the work windows; it writes nothing.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSU_UnitQtyCalculate : public QWidget {
  Q_OBJECT
public:
  explicit frmSU_UnitQtyCalculate(QWidget* parent = nullptr);

  QComboBox* cmbUnitFrom;
  QLineEdit* txtPriceFrom;
  QLineEdit* txtQtyFrom;
  QLabel* sspQtyCathyFromLabel;
  QLabel* sspQtyCathyFrom;
  QComboBox* cmbUnitTo;
  QLabel* sspPriceTo;
  QLabel* sspQtyTo;
  QLabel* sspQtyCathyToLabel;
  QLabel* sspQtyCathyTo;
  QLabel* sspAmountTo;
  QPushButton* cmdCalculate;
  QPushButton* cmdExit;

  void Calculate();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void LoadUnitLists();
  void SetDefaults();
  bool Form_KeyDown(QKeyEvent* e);

  QLineEdit* clickedInto_ = nullptr;  // the box a click has just brought the focus to
};
