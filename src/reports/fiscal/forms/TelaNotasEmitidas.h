#pragma once

#include "reports/fiscal/NotasEmitidas.h"
#include "reports/fiscal/forms/ApoioTelasNotas.h"

#include <optional>

class QPlainTextEdit;
class QTableWidget;

// The report of the NF-e or NFC-e a branch issued: "Visualizar" reads the branch's signed files and shows the
// documents with the totals in the log; "Imprimir" prints what the list shows (never the pending documents);
// the exports read the files again and write "NFeEmitidas" into "Enviados\" for the report e-mail screen.
namespace pellurix::relatorios {

class TelaNotasEmitidas : public TelaNotasDaFilial {
    Q_OBJECT
public:
    void VisualizarNotas() override;

    // The documents the list shows now (client filter, and pending ones hidden after a filtered print).
    QList<DocumentoEmitido> documentosVisiveis() const;
    bool bListouNotas = false;

    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* C_Chave = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

protected:
    TelaNotasEmitidas(ModeloNota modelo, const QString& nome, const QString& legenda, QWidget* pai);

    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;

private:
    // Reads the files and applies the client filter; false when nothing is to be listed or output.
    bool carregaNotas();
    void mostraLista();

    const ModeloNota m_modelo;
    std::optional<ResultadoNotasEmitidas> m_resultado;
    QString m_filtroCliente;
    // A print with a client filter leaves the pending documents hidden until the next reading.
    bool m_ocultaPendentes = false;
};

class TF_DI_VendasPorNFemitidas : public TelaNotasEmitidas {
    Q_OBJECT
public:
    explicit TF_DI_VendasPorNFemitidas(QWidget* pai = nullptr);
};

class TF_DI_VendasPorNFemitidasNFCe : public TelaNotasEmitidas {
    Q_OBJECT
public:
    explicit TF_DI_VendasPorNFemitidasNFCe(QWidget* pai = nullptr);
};

// The layout of the list and the two screens, under the names the main menu opens.
void registrarTelasNotasEmitidas(const std::function<void(const QString&, std::function<void()>)>& registrar);
void registrarLayoutNotasEmitidas();

} // namespace pellurix::relatorios
