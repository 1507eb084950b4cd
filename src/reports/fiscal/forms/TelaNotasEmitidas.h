#pragma once

#include "reports/fiscal/NotasEmitidas.h"
#include "reports/frame/forms/TelaRelatorio.h"

#include <optional>

class QPlainTextEdit;
class QTableWidget;

// The report of the NF-e or NFC-e a branch issued: "Visualizar" reads the branch's signed files and shows the
// documents with the totals in the log; "Imprimir" prints what the list shows (never the pending documents);
// the exports read the files again and write "NFeEmitidas" into "Enviados\" for the report e-mail screen.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TelaNotasEmitidas : public TelaRelatorio {
    Q_OBJECT
public:
    // "Visualizar" (F8): the scan, the client filter and the list.
    void VisualizarNotas();

    // The documents the list shows now (client filter, and pending ones hidden after a filtered print).
    QList<DocumentoEmitido> documentosVisiveis() const;
    bool bListouNotas = false;

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_ClienteFin = nullptr;
    QLineEdit* C_NomeClienteFin = nullptr;
    GrupoOpcoes* RG_Filtrar_NF_Canceladas = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* C_Chave = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

protected:
    TelaNotasEmitidas(ModeloNota modelo, const QString& nome, const QString& legenda, QWidget* pai);

    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("NFeEmitidas"); }
    QString arquivoExportacao(FormatoExportacao formato) const override;
    QString pastaExportacao() const override;
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
    bool teclasProprias(QKeyEvent* evento) override;

private:
    // Reads the files and applies the client filter; false when nothing is to be listed or output.
    bool carregaNotas();
    void mostraLista();
    void saiDoCliente();
    void escolheCliente();
    QString tituloEmpresa() const;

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
