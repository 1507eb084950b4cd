#pragma once

#include "email/RelatorioEmail.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/forms/FormularioBase.h"
#include "shared/impressao/ui/ExportaRelatorio.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "stock/forms/CamposFilial.h"

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// What the three stock report screens share: the outputs (preview, printer, spreadsheet and PDF into
// "Matriz\", then the report e-mail window), the preferred-printer check and the layout choice. Each screen
// adds its filters and says how it selects and lays out its rows.
namespace pellurix::estoque {

enum class SaidaRelatorio { Visualizar, Imprimir, Exportar };

class TelaRelatorioEstoque : public FormularioBase {
    Q_OBJECT
public:
    void Visualizar();
    void Imprimir();
    void Exportar(FormatoExportacao formato);

    // The file the last export wrote (its full path); empty when none.
    const QString& arquivoExportado() const { return m_arquivoExportado; }
    // The report e-mail window after an export; tests record the request instead.
    std::function<void(const email::PedidoEmailRelatorio&)> enviarEmail;

    QComboBox* C_NomeRelatorio = nullptr;

protected:
    TelaRelatorioEstoque(const QString& nome, const QString& legenda, QWidget* pai);
    // The buttons under the filters, with the captions of the screen's two exports.
    void adicionaBotoes(const QString& legendaVisualizar, const QString& legendaExportar, const QString& legendaPdf);
    // A branch filter on row `linha` of the filters: caption, code, name and the look-up button. The name follows
    // the code; Enter on a code that is no branch, and the button, open the branch look-up.
    void adicionaFiltroFilial(int linha, const QString& legenda, QLineEdit* codigo, QLineEdit* nome,
        QPushButton* consulta, NomeDaFilial qual);
    // Selects (with its checks and messages and the audit line) and lays out; nothing when nothing is output.
    virtual std::optional<RelatorioBandas> monta(SaidaRelatorio saida) = 0;
    virtual bool exigeImpressora(SaidaRelatorio saida) const = 0;
    virtual QString arquivoExportacao(FormatoExportacao formato) const = 0;
    virtual bool perguntaAbrirArquivo() const { return true; }
    // Before writing over a file that exists (true: go on), and once the file was written.
    virtual bool substituiArquivo(const QString& arquivo) { return true; }
    virtual void arquivoGerado(const QString& arquivo, FormatoExportacao formato) { }
    virtual email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const = 0;

    bool teclasProprias(QKeyEvent* evento) override;

    // The layout choice: the catalogue's stock layouts whose names begin with the prefix, the first chosen.
    void listaLayouts(const QString& prefixo);
    // The chosen layout over the rows and titles the screen selected.
    template <typename... Dados>
    RelatorioBandas layoutEscolhido(const Dados&... dados) const
    {
        return relatorios::Monta_Layout_Documento(nomeLayout(), dados...);
    }
    QString nomeLayout() const;

    QGridLayout* filtros = nullptr;

private:
    bool impressoraPronta();
    QString m_arquivoExportado;
};

} // namespace pellurix::estoque
