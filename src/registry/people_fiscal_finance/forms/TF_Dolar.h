#pragma once

#include "shared/forms/TF_CadastroPadrao.h"
#include "shared/forms/TF_ConsultaPeriodo.h"

// "Cadastro de cotação dolar (F_Dolar)": quotations entered (repricing the products bought in dollars) or the
// latest one deleted; never changed, so the register has no Alterar.
namespace pellurix {

class TF_Dolar : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Dolar(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override { }
    void BtnConsultarClick() override;

    void carregar(qint64 chave);
    qint64 chave() const { return m_chave; }

private:
    qint64 m_chave = 0;
};

// "Consultar dolar": the quotations of a period, most recent last.
class TF_Cons_Dolar : public TF_ConsultaPeriodo {
    Q_OBJECT
public:
    explicit TF_Cons_Dolar(QWidget* pai = nullptr);

protected:
    QList<Linha> linhas(const QDate& de, const QDate& ate) const override;
    bool numeroCorresponde(const Linha&, qint64) const override { return false; }
};

} // namespace pellurix
