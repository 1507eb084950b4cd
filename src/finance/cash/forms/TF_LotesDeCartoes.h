#pragma once

#include "finance/cash/LotesCartao.h"
#include "shared/forms/TF_CadastroPadrao.h"

class QLabel;
class QTableWidget;
class QToolButton;

// "Cadastro de lotes de cartão (F_LotesDeCartoes)": what the card administrators owe, a terminal batch or the
// instalments of one sale ("Gerar Parcelas", saved whole), changed while open, settled and reopened.
namespace pellurix {

class TF_LotesDeCartoes : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_LotesDeCartoes(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void HabilitaEdit(const QString& modo) override;
    void LimpaCampos() override;
    void C_CodExit();
    void C_CodEnter();
    void Calcular_DataDeposito_VrDeposito();
    void BtnGerarParcelasClick();
    void BtnExcluirItemClick();
    void BtnBaixarLoteClick();
    void BtnCancelarBxClick();

    void CarregaCampos(qint64 ordem);
    qint64 ordem() const { return m_ordem; }
    QList<ParcelaLote> parcelas() const;

    QLabel* C_NomeAdm = nullptr;
    QTableWidget* TabParcelas = nullptr;
    QToolButton* BtnBaixarLote = nullptr;
    QToolButton* BtnCancelarBx = nullptr;
    QToolButton* BtnGerarParcelas = nullptr;
    QToolButton* BtnExcluirItem = nullptr;

private:
    LoteCartao cabecalho() const;
    void botoes();

    qint64 m_ordem = 0;
};

} // namespace pellurix
