/*
 * Builds a form with one group per printer kind, graphic and dot-matrix, and keeps its settings in
 * the local machine's INI file. The constructor creates the widgets and ends with carregar, which
 * fills them from the printers in use, the installed ones and the stored switches. A click on a
 * check box goes through chave and is stored at once, so cancelling does not undo it. A printer
 * picked in a list takes effect only in BtnConfirmarClick, which updates the shared settings in
 * memory as well as the INI.
 */
#include "config/forms/TF_ImpressPreferencial.h"

#include "shared/core/Erros.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kGeral = QStringLiteral("GERAL");

// Handles a failed write here by showing the error, so callers need no try block; they get no
// result back and simply carry on.
void gravar(const QString& chave, const QString& valor)
{
    try {
        Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), kGeral, chave, valor);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("Configuração do Sistema"), MsgErro);
    }
}

// A read that fails gives an empty string, the same as an empty value. In carregar this counts as
// "not S", so the check box ends up unticked and the form still opens.
QString ler(const QString& chave)
{
    try {
        return Le_Config_Ini(Arquivo_Ini_Maquina_Local(), kGeral, chave);
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

TF_ImpressPreferencial::TF_ImpressPreferencial(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ImpressPreferencial"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Configurar Impressora Preferencial"));
    auto* raiz = new QVBoxLayout(this);
    // The table holds the addresses of the member pointers, because the widgets do not exist yet;
    // the loop creates them and stores them through these addresses. Both groups thus get the same
    // layout from one piece of code.
    const struct {
        const char *titulo, *pergunta, *conselho;
        QComboBox** lista;
        QCheckBox** caixa;
        QLabel** atual;
    } grupos[] = {
        { " Impressora  Gráfica", "Usa Impressora Gráfica Preferencial?",
            "Para o funcionamento correto do sistema, não selecione mini impressoras (Ex. Elgin i9, Bematech...)",
            &C_Impressora, &cbUsaGrafica, &lblImpressoraAtual },
        { " Impressora  Matricial", "Usa Impressora Matricial Preferencial?",
            "Para o funcionamento correto do sistema, selecione uma impressora Matricial (Ex. Epson LX...)",
            &C_ImpressoraMatricial, &cbUsaMatricial, &lblImpressoraMatricialAtual },
    };
    for (const auto& g : grupos) {
        auto* caixaGrupo = new QGroupBox(QString::fromUtf8(g.titulo), this);
        auto* form = new QFormLayout(caixaGrupo);
        *g.lista = new QComboBox(caixaGrupo);
        *g.caixa = new QCheckBox(QString::fromUtf8(g.pergunta), caixaGrupo);
        *g.atual = new QLabel(caixaGrupo);
        form->addRow(QStringLiteral("Nome:"), *g.lista);
        form->addRow(QStringLiteral("Impressora Atual:"), *g.atual);
        form->addRow(*g.caixa);
        auto* conselho = new QLabel(QString::fromUtf8(g.conselho), caixaGrupo);
        conselho->setWordWrap(true);
        form->addRow(conselho);
        raiz->addWidget(caixaGrupo);
    }
    C_Impressora->setObjectName(QStringLiteral("C_Impressora"));
    C_ImpressoraMatricial->setObjectName(QStringLiteral("C_ImpressoraMatricial"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TF_ImpressPreferencial::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Listens to clicked, not toggled: the setChecked in carregar emits toggled only, so loading
    // the form does not write the INI. With toggled, opening the form could store values, or erase
    // a printer name, without any action by the user.
    connect(cbUsaGrafica, &QCheckBox::clicked, this, [this] {
        chave(cbUsaGrafica, C_Impressora, lblImpressoraAtual, kUsaGraficaPreferencial, kGraficaPreferencial);
    });
    connect(cbUsaMatricial, &QCheckBox::clicked, this, [this] {
        chave(cbUsaMatricial, C_ImpressoraMatricial, lblImpressoraMatricialAtual, kUsaMatricialPreferencial,
            kMatricialPreferencial);
    });
    // Must stay last, since carregar dereferences the widgets created above.
    carregar();
}

void TF_ImpressPreferencial::carregar()
{
    const QString grafica = Retorna_Impressora_Grafica();
    const QString matricial = Retorna_Impressora_Matricial();
    const QStringList instaladas = Impressoras_Instaladas();
    const struct {
        QComboBox* lista;
        QCheckBox* caixa;
        QLabel* atual;
        QString nome;
        QString usa;
    } linhas[] = {
        { C_Impressora, cbUsaGrafica, lblImpressoraAtual, grafica, kUsaGraficaPreferencial },
        { C_ImpressoraMatricial, cbUsaMatricial, lblImpressoraMatricialAtual, matricial, kUsaMatricialPreferencial },
    };
    for (const auto& l : linhas) {
        l.atual->setText(l.nome);
        l.lista->clear();
        // Adding items to an empty combo box makes the first one current, so the index has to be
        // set afterwards, even when it is -1.
        l.lista->addItems(instaladas);
        // The first entry equal to the printer in use; none when it is no longer installed.
        l.lista->setCurrentIndex(l.nome.isEmpty() ? -1 : instaladas.indexOf(l.nome));
        // Only an exact "S" ticks the box; "N", an empty value or a failed read leaves it unticked
        // and its list disabled.
        l.caixa->setChecked(ler(l.usa) == QLatin1String("S"));
        l.lista->setEnabled(l.caixa->isChecked());
    }
}

// Applies a click on one of the two switches. Ticking stores "S" and enables the list, while the
// printer itself waits for the confirmation. Unticking clears the label and the selection, stores
// an empty name under chaveNome and then "N" under chaveUsa.
void TF_ImpressPreferencial::chave(
    QCheckBox* caixa, QComboBox* lista, QLabel* atual, const QString& chaveUsa, const QString& chaveNome)
{
    if (!caixa->isChecked()) {
        atual->clear();
        lista->setCurrentIndex(-1);
        gravar(chaveNome, QString());
    }
    gravar(chaveUsa, caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    lista->setEnabled(caixa->isChecked());
}

void TF_ImpressPreferencial::BtnConfirmarClick()
{
    const QString arquivo = Arquivo_Ini_Maquina_Local();
    // emUso is a reference into the shared settings, so assigning to it changes the printer the
    // running program uses, without rereading the INI.
    const struct {
        QComboBox* lista;
        QString& emUso;
        const QString& chave;
        QLabel* atual;
        const char* descricao;
    } linhas[] = {
        { C_Impressora, impressorasEmUso().sImpressoraGraficaPreferencial, kGraficaPreferencial, lblImpressoraAtual,
            "Impressora preferencial: " },
        { C_ImpressoraMatricial, impressorasEmUso().sImpressoraMatricialPreferencial, kMatricialPreferencial,
            lblImpressoraMatricialAtual, "Impressora Matricial preferencial: " },
    };
    for (const auto& l : linhas) {
        // Index -1 means nothing is selected, as after an unticking or when the printer in use is
        // no longer installed. The group is then skipped and its stored name stays untouched; with
        // both skipped the form just closes.
        if (l.lista->currentIndex() < 0)
            continue;
        const QString nome = l.lista->currentText();
        l.emUso = nome;
        gravar(l.chave, nome);
        l.atual->setText(nome);
        ExibeMsg(QString::fromUtf8(l.descricao) + nome + QStringLiteral(" configurada com sucesso em: ") + arquivo
                + QLatin1Char('!'),
            QStringLiteral("Configuração do Sistema"), MsgInformacao);
    }
    accept();
}

bool TF_ImpressPreferencial::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        BtnConfirmarClick();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace pellurix
