#pragma once

#include "purchases/ConsultaCompras.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Consulta de Compras": the purchases and orders of a period, branch, supplier range and type, searched by
// purchase number, invoice number or access key; the payables or cheques and the notes of the current one,
// and its details. OK hands the current purchase to the caller.
namespace pellurix::compras {

class TF_Cons_Compras : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_Compras(QWidget* pai = nullptr);

    void ajustar(const QVariantMap&) override { }
    int executar() override { return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    // CHAVE_COMPRA, CODIGO_FORNECEDOR, FILIAL, CHAVE_NF_E of the current row, by the column name alone or after
    // "TabCom_BasicCons".
    QVariant campo(const QString& nome) const override;

    void Filtra_Compras();
    void btnMostrarDetalhesClick();
    void escolherBusca(BuscaCompra busca);

    QComboBox* C_Filial_Filtro = nullptr;
    QLineEdit* C_FornecIni = nullptr;
    QLineEdit* C_FornecFin = nullptr;
    QComboBox* C_Tipo = nullptr;
    QLineEdit* MaskEditDataInicial = nullptr;
    QLineEdit* MaskEditDataFinal = nullptr;
    QCheckBox* CB_NrCompra = nullptr;
    QCheckBox* CB_NrDocumento = nullptr;
    QCheckBox* CB_ChaveNFe = nullptr;
    QLabel* LB_Pesquisar = nullptr;
    QLineEdit* Edit_Consultar_Grid = nullptr;
    QTableWidget* Grid = nullptr;
    QTableWidget* C_Pagamentos = nullptr; // the payables or the cheques of the current purchase
    QPlainTextEdit* edtObs = nullptr;
    QPlainTextEdit* mResumoPedido = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* btnMostrarDetalhes = nullptr;

    const QList<LinhaConsultaCompra>& linhas() const { return m_linhas; }
    int linhaAtual() const;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void linhaAtualMudou();
    void buscar();
    void nomeFornecedor(QLineEdit* codigo, QLabel* nome);

    QList<LinhaConsultaCompra> m_linhas;
    BuscaCompra m_busca = BuscaCompra::NumeroCompra;
    QLabel* m_nomeIni = nullptr;
    QLabel* m_nomeFin = nullptr;
};

} // namespace pellurix::compras
