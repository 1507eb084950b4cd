#pragma once

#include "services/forms/RelatorioGraficoOS.h"
#include "shared/forms/FormularioBase.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The A4 service-order print form. Mostly driven by other screens: they point it at a document with
// Posiciona_Documento and press an output in code; shown, the operator types a number and presses an
// output. A number stored for more than one document opens the list to choose from.
namespace pellurix {

class TF_DI_OS : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DI_OS(QWidget* pai = nullptr);

    // Writes the number of the document of that key into C_Chave; false when there is none.
    bool Posiciona_Documento(int chave);
    // The document of the typed number (or of the row picked in the list); empty while not decided.
    TIDDocVenda Identifica_Documento();

    void BtnVisualizarClick();
    void BT_ModoGraficoClick();
    void BT_VisualizarPDFClick();
    void BT_VisualizarHTMLClick();
    void BtnVisualizarRTFClick();
    void BT_VisualizarXLSClick();
    void BT_VisualizarJPGClick();

    // The seller and technician a caller gives before pressing an output.
    VendedorOS Cds_Vendedor;
    // The file the last file output wrote.
    QString arquivoGerado() const { return m_arquivo; }
    // The document printed last (CDS_DocVendaCHAVE_TABELA, CDS_DocVendaNR_PED_ORC_OS).
    const TIDDocVenda& documentoImpresso() const { return m_impresso; }

    QLineEdit* C_Chave = nullptr;
    QTableWidget* DBGrid_DocsVenda = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BT_ModoGrafico = nullptr;
    QPushButton* BtnModoTexto = nullptr; // disabled: the text print lives in the service-order screen
    QPushButton* BT_VisualizarPDF = nullptr;
    QPushButton* BT_VisualizarHTML = nullptr;
    QPushButton* BtnVisualizarRTF = nullptr;
    QPushButton* BT_VisualizarXLS = nullptr;
    QPushButton* BT_VisualizarJPG = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void saida(const QString& modo);

    QList<TIDDocVenda> m_candidatos;
    TIDDocVenda m_impresso;
    QString m_arquivo;
};

// The service order of that key as an e-mail attachment of the format ("PDF", "RTF", "XLS", "JPG").
bool Exporta_OS_Email(int chave, const QString& formato, QString* arquivoGerado);

} // namespace pellurix
