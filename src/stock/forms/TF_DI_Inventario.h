#pragma once

#include "stock/Inventario.h"
#include "stock/forms/TelaRelatorioEstoque.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Inventário": the stock of a branch at the end of a day, valued at cost, to screen, printer, PDF or
// spreadsheet ("Matriz\Inventario_<year>").
namespace pellurix {

class TF_DI_Inventario : public estoque::TelaRelatorioEstoque {
    Q_OBJECT
public:
    explicit TF_DI_Inventario(QWidget* pai = nullptr);

    QLineEdit* C_DataFinal = nullptr;
    QCheckBox* CB_ListarProdutos_ComEstoque_Zerado = nullptr;
    QCheckBox* CB_ListarProdutos_ComEstoque_Negativo = nullptr;
    QCheckBox* CB_Desativados = nullptr;
    QLineEdit* C_Filial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;
    QLineEdit* C_Grupo = nullptr;
    QLineEdit* C_GrupoFinal = nullptr;
    QLineEdit* C_SubGrupoInicial = nullptr;
    QLineEdit* C_SubGrupoFinal = nullptr;
    QLineEdit* C_For = nullptr;
    QLineEdit* C_ForFinal = nullptr;
    // The look-up beside each code of the three ranges.
    QPushButton* BtnGrupo = nullptr;
    QPushButton* BtnGrupoFinal = nullptr;
    QPushButton* BtnSubGrupo = nullptr;
    QPushButton* BtnSubGrupoFinal = nullptr;
    QPushButton* BtnFor = nullptr;
    QPushButton* BtnForFinal = nullptr;

    // The rows of the screen's filters with their checks and messages and the audit line; nothing when
    // nothing is to be output.
    std::optional<QList<estoque::LinhaInventario>> GeraDadosSQL();

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    std::optional<RelatorioBandas> monta(estoque::SaidaRelatorio saida) override;
    bool exigeImpressora(estoque::SaidaRelatorio saida) const override;
    QString arquivoExportacao(FormatoExportacao formato) const override;
    bool perguntaAbrirArquivo() const override { return true; }
    bool substituiArquivo(const QString& arquivo) override;
    void arquivoGerado(const QString& arquivo, FormatoExportacao formato) override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;

private:
    struct CadastroDaFaixa;
    // A code range of a registry: its two edits with their names and look-up buttons, starting at the
    // registry's smallest and largest code.
    void faixaDeCodigos(int linha, const QString& rotulo, const CadastroDaFaixa& cadastro, QLineEdit* inicial,
        QLineEdit* final, QPushButton*& botaoInicial, QPushButton*& botaoFinal);

    QHash<QObject*, QLineEdit*> m_codigoDoNome; // a click on a name goes to its code
};

} // namespace pellurix
