#pragma once

#include "registry/products/ImpressaoEtiquetas.h"
#include "shared/forms/FormularioBase.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace pellurix {

namespace email {
struct PedidoEmailRelatorio;
}

// The barcode label printing screen: products in rows of up to three columns (one row a strip of labels),
// the label model and printer, and the label file generated, printed, opened, e-mailed or exported.
class TF_Produtos_CodigoBarras : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Produtos_CodigoBarras(QWidget* pai = nullptr);
    ~TF_Produtos_CodigoBarras() override;

    void BtnNovoItemClick();
    void BtnExcluiItemClick();
    void BtnGerarEtiquetasClick();
    void BtnImprimirClick();
    void Btn_Abrir_ArqTextoClick();
    void BtnExportExcelClick();
    void btnEnviarEmailClick();
    void BtnConsultarProdutoClick();
    void BtnMostrarImagemClick();
    void BtnConfigEtiquetaClick();

    // The rows as the screen holds them, and the current label file (empty when none).
    const QList<LinhaEtiqueta>& linhas() const { return m_linhas; }
    const QString& arquivoAtual() const { return m_arquivoAtual; }

    // Tests record the e-mail screen's opening instead of showing it.
    static void definirAberturaEmail(std::function<void(const email::PedidoEmailRelatorio&)> abrir);

    QTableWidget* Grid = nullptr;
    std::array<QLineEdit*, 3> C_Barra {};
    std::array<QLineEdit*, 3> C_Nome {};
    std::array<QLineEdit*, 3> C_Preco {};
    QComboBox* CB_ModeloEtiqueta = nullptr;
    QComboBox* CB_ModeloImpressora = nullptr;
    QCheckBox* CK_ImprimirPreco = nullptr;
    QSpinBox* ED_Qtde = nullptr;
    QLineEdit* ED_CaminhoImpressora = nullptr;
    QLabel* PainelImagem = nullptr;
    QPushButton* BtnMostrarImagem = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void criarGrade(QWidget* pai);
    void mostrarLinhas();
    void mostrarLinha(int linha);
    void AtualizaMaskEdits();
    void salvarLinhaEditada();
    void codigoDigitado(int linha, int colunaGrade);
    int colunaEtiquetaAtual() const;
    PedidoEtiquetas pedido() const;
    void abrirEmail(const QString& arquivo, const QString& assunto, const QString& corpo);

    QList<LinhaEtiqueta> m_linhas;
    QString m_arquivoAtual;
    bool m_mostrando = false;
};

} // namespace pellurix
