#pragma once

#include "email/RelatorioEmail.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/forms/FormularioBase.h"
#include "shared/impressao/ui/ExportaRelatorio.h"

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The frame every report screen follows: filters, the layout chosen among the catalogue's layouts of the
// screen's prefix, and the outputs. Each output reads the rows again (with the screen's checks, messages and
// audit line) and hands them to the chosen layout: preview, printer with its dialog, or a PDF or spreadsheet in
// "Matriz\" that the user may open and then send from the report e-mail screen.
namespace pellurix::relatorios {

enum class SaidaRelatorio { Visualizar, Imprimir, Exportar };

// A registry's code range picker: the code edit, its read-only name and the look-up button.
struct DefinicaoSeletor {
    QString tabela; // registry table and its code and name columns
    QString colunaCodigo;
    QString colunaNome = QStringLiteral("NOME");
    QString consulta; // look-up form, and the fields its chosen row gives
    QString campoCodigo;
    QString campoNome;
    // A look-up of its own instead (the routine writes code and name into the edits).
    std::function<void(QLineEdit* codigo, QLineEdit* nome)> consultaPropria;
};

class TelaRelatorio : public FormularioBase {
    Q_OBJECT
public:
    void Visualizar();
    void Imprimir();
    void Exportar(FormatoExportacao formato);

    // The file the last export wrote (full path); kept when a later output found nothing.
    const QString& arquivoExportado() const { return m_arquivoExportado; }
    // The report e-mail screen after an export; tests record the request instead.
    std::function<void(const email::PedidoEmailRelatorio&)> enviarEmail;

    QComboBox* CB_NomeRelatorio = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BT_ModoGrafico = nullptr;
    QPushButton* btnEnviarEmail = nullptr;
    QPushButton* btnExpPDF = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    // `tipo`: the appearance the screen takes on activation ("DIALOGO_IMPRESSAO", "CADASTRO").
    TelaRelatorio(const QString& nome, const QString& legenda, const QString& tipo, QWidget* pai);

    // The catalogue's layouts of the prefix, in name order; the first chosen.
    void listaLayouts(const QString& prefixo);
    // The output buttons under the filters. An empty caption leaves that button out.
    void adicionaBotoes(const QString& visualizar, const QString& imprimir, const QString& exportar, const QString& pdf,
        const QString& fechar);
    // A code edit with its name and look-up button on a row of the filters, at the column given; Exit shows the
    // name, Enter on a code without a name opens the look-up.
    void adicionaSeletor(int linha, int coluna, const QString& rotulo, QLineEdit* codigo, QLineEdit* nome,
        QPushButton* botao, const DefinicaoSeletor& definicao);
    // The registry's smallest and largest code into the pair, and their names.
    static void preencheFaixa(QLineEdit* inicial, QLineEdit* nomeInicial, QLineEdit* final, QLineEdit* nomeFinal,
        const DefinicaoSeletor& definicao);
    static void mostraNome(QLineEdit* codigo, QLineEdit* nome, const DefinicaoSeletor& definicao);
    static void abreConsulta(QLineEdit* codigo, QLineEdit* nome, const DefinicaoSeletor& definicao);

    // The rows of one output and the texts of the layout's labels, after the screen's checks and messages and
    // its audit line; nothing when nothing is to be output.
    virtual std::optional<DadosLayout> atualiza(SaidaRelatorio saida) = 0;
    // The exported file's name without extension ("ListaFornecedores").
    virtual QString nomeExportacao() const = 0;
    // The exported file's name with its extension, and the folder it goes into (with its trailing separator).
    virtual QString arquivoExportacao(FormatoExportacao formato) const;
    virtual QString pastaExportacao() const;
    // Only printing needs the preferred printer: a preview and an export are made without one.
    virtual bool exigeImpressora(SaidaRelatorio saida) const { return saida == SaidaRelatorio::Imprimir; }
    virtual bool perguntaAbrirArquivo() const { return true; }
    virtual email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const;
    // F7; nothing on the screens without a text mode.
    virtual void modoTexto() { }
    // F6 exports the spreadsheet on the screens that bind it.
    bool f6Exporta = false;
    // F8 and F12 are not keys of every screen.
    bool teclasDeSaida = true;
    // Printing first asks whether the workstation has a printer at all.
    bool confereImpressoraInstalada = true;

    bool teclasProprias(QKeyEvent* evento) override;

    // The chosen layout laid out over this output's rows; nothing when the screen refused or found nothing.
    std::optional<RelatorioBandas> monta(SaidaRelatorio saida);

    QGridLayout* filtros = nullptr;
    // The rows of the output under way: the layout's bands read them while the report is drawn.
    LinhasRelatorio linhasAtuais;

    // A preferred graphic printer is set; otherwise the box and the printer dialog, and false.
    bool impressoraPronta();

private:
    // The chosen layout; nothing (and the box saying why) when there is none or it is not in the catalogue.
    const RotinaLayout* layoutEscolhido();
    QString m_arquivoExportado;
};

} // namespace pellurix::relatorios
