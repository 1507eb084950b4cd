#pragma once

#include "reports/products/ListaPrecos.h"
#include "reports/products/forms/TelaRelatorioProdutos.h"

class QCheckBox;

// "Lista de preços": the sale prices by product group under nine ranges, through a layout or as an 80-column text
// page, with the logged branch's stock for those who may see it.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_ListaDePrecos : public TelaRelatorioProdutos {
    Q_OBJECT
public:
    explicit TF_DI_ListaDePrecos(QWidget* pai = nullptr);

    FiltroListaPrecos filtro() const;
    // The text mode (F7, "Imprimir Txt"): output chosen in the print-choice dialog.
    void Imprime_Texto();

    QLineEdit* C_Endereco = nullptr;
    QLineEdit* C_EnderecoFinal = nullptr;
    QLineEdit* C_Tributo = nullptr;
    QLineEdit* C_TributoFinal = nullptr;
    QLineEdit* C_Fornecedor = nullptr;
    QLineEdit* C_FornecedorFinal = nullptr;
    QLineEdit* C_Grupo = nullptr;
    QLineEdit* C_GrupoFinal = nullptr;
    QLineEdit* C_SubGrupo = nullptr;
    QLineEdit* C_SubGrupoFinal = nullptr;
    QLineEdit* C_Pesquisa1 = nullptr;
    QLineEdit* C_Pesquisa1Final = nullptr;
    QLineEdit* C_Pesquisa2 = nullptr;
    QLineEdit* C_Pesquisa2Final = nullptr;
    QLineEdit* C_Produto = nullptr;
    QLineEdit* C_ProdutoFinal = nullptr;
    QLineEdit* C_GrupoPreco = nullptr;
    QLineEdit* C_GrupoPrecoFinal = nullptr;
    GrupoOpcoes* C_Somente = nullptr;
    GrupoOpcoes* C_Exibir_cod = nullptr;
    QCheckBox* C_Desativados = nullptr;
    QCheckBox* C_VisualizarEstoque = nullptr;
    QPushButton* BT_ImpModoTexto = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("ListaDePrecos"); }
    void modoTexto() override { Imprime_Texto(); }

private:
    // The stock column asked for: the right "RL_GER_LIS_EST", or another user's authorisation. Refused: no output.
    bool estoquePermitido() const;
};

} // namespace pellurix::relatorios
