#pragma once

#include "stock/RelatoriosEstoque.h"
#include "stock/forms/TelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Posição do estoque atual": the stock of the products or sub-products of a branch, with its value,
// grouped and totalled, as a graphic report or (F7) a 107-column text report.
namespace pellurix {

class TF_DI_PosicaoDeEstoque : public estoque::TelaRelatorioEstoque {
    Q_OBJECT
public:
    explicit TF_DI_PosicaoDeEstoque(QWidget* pai = nullptr);

    void TipoAlterado();
    void SelecaoAlterada();
    void ImprimeTexto();
    // The filters as the screen holds them.
    estoque::FiltroPosicaoEstoque filtro() const;

    QComboBox* C_Filial = nullptr;
    QComboBox* rgTipo = nullptr;
    QComboBox* rgSelecao = nullptr;
    QLabel* LInicial = nullptr;
    QLabel* LFinal = nullptr;
    QLineEdit* C_Inicial = nullptr;
    QLineEdit* C_Final = nullptr;
    QPushButton* BtnConsultaInicial = nullptr;
    QPushButton* BtnConsultaFinal = nullptr;
    QComboBox* rgSomente = nullptr;
    QComboBox* rgValor = nullptr;
    QComboBox* rgOrdem = nullptr;
    QCheckBox* cbDesativados = nullptr;
    QCheckBox* cbZero = nullptr;
    QCheckBox* cbNegativo = nullptr;
    QComboBox* rgExclusivo = nullptr;
    QCheckBox* cbSaldoFiscal = nullptr;

protected:
    std::optional<RelatorioBandas> monta(estoque::SaidaRelatorio saida) override;
    bool exigeImpressora(estoque::SaidaRelatorio saida) const override;
    QString arquivoExportacao(FormatoExportacao formato) const override;
    bool perguntaAbrirArquivo() const override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    bool subProdutos() const;
    std::optional<QList<estoque::LinhaPosicaoEstoque>> seleciona();
    void consulta(QLineEdit* campo);
};

} // namespace pellurix
