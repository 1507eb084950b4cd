#pragma once

#include "shared/forms/TF_ConsultaPeriodo.h"

// The look-ups of employee vouchers (by issue date; a number goes to the voucher, text to the employee's
// name) and of card batches (by sale date; text goes to the administrator's name).
namespace pellurix {

class TF_Cons_ValesFun : public TF_ConsultaPeriodo {
    Q_OBJECT
public:
    explicit TF_Cons_ValesFun(QWidget* pai = nullptr);

protected:
    QList<Linha> linhas(const QDate& de, const QDate& ate) const override;
};

class TF_Cons_LotesDeCartoes : public TF_ConsultaPeriodo {
    Q_OBJECT
public:
    explicit TF_Cons_LotesDeCartoes(QWidget* pai = nullptr);

protected:
    QList<Linha> linhas(const QDate& de, const QDate& ate) const override;
    bool numeroCorresponde(const Linha&, qint64) const override { return false; }
};

} // namespace pellurix
