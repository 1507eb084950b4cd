/*
 * Runs the client merge from a small window and reports its outcome. Both buttons go through
 * rodar, which passes the options to Executa_Unificacao, follows its progress through two
 * callbacks and then shows the resulting CSV and errors. The result is also written to files, and
 * message boxes report failures and the end of a deleting run.
 */
#include "registry/people_fiscal_finance/forms/TFAjusteCliente.h"

#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/UnificacaoClientes.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace pellurix {

// Lays the window out as two numbered steps above the result, error and progress areas; nothing
// runs until a button is clicked.
TFAjusteCliente::TFAjusteCliente(QWidget* pai)
    : FormularioBase(QStringLiteral("FAjusteCliente"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Manutenção de Clientes"));
    auto* grade = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Manutenção de Cliente Duplicados"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    grade->addWidget(titulo, 0, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Passo-1"), this), 1, 0);
    chk1 = new QCheckBox(QStringLiteral("Excluir Clientes que não participam de Vendas ?"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    grade->addWidget(chk1, 1, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Passo-2"), this), 2, 0);
    btn2 = new QPushButton(QStringLiteral("Listar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1 = new QPushButton(QStringLiteral("Listar e Excluir"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    grade->addWidget(btn2, 2, 1);
    grade->addWidget(btn1, 2, 2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    mmoErros = new QPlainTextEdit(this);
    mmoErros->setObjectName(QStringLiteral("mmoErros"));
    for (QPlainTextEdit* m : { Memo1, mmoErros }) {
        m->setReadOnly(true);
        // Without wrapping, each CSV record stays on one line, however long.
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    grade->addWidget(Memo1, 3, 0, 1, 3);
    grade->addWidget(mmoErros, 4, 0, 1, 3);
    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setValue(0);
    grade->addWidget(pb1, 5, 0, 1, 3);
    lblMensagens = new QLabel(this);
    lblMensagens->setObjectName(QStringLiteral("lblMensagens"));
    grade->addWidget(lblMensagens, 6, 0, 1, 3);
    connect(btn2, &QPushButton::clicked, this, &TFAjusteCliente::btn2Click);
    connect(btn1, &QPushButton::clicked, this, &TFAjusteCliente::btn1Click);
    resize(760, 560);
}

void TFAjusteCliente::btn2Click()
{
    rodar(false);
}

void TFAjusteCliente::btn1Click()
{
    rodar(true);
}

// Performs one whole run on the calling thread, so the window responds only when a callback lets
// events through. excluir separates the two buttons; the check box is read at the start.
void TFAjusteCliente::rodar(bool excluir)
{
    Memo1->clear();
    mmoErros->clear();
    // Both buttons stay disabled during the run, so a second one cannot begin from this window.
    btn1->setEnabled(false);
    btn2->setEnabled(false);
    AndamentoUnificacao andamento;
    andamento.status = [this](const QString& texto) {
        lblMensagens->setText(texto);
        // Repaints the label during the run while holding back clicks and keys, which might
        // otherwise act on the window halfway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    andamento.progresso = [this](int atual, int total) {
        // A progress bar whose range is 0 to 0 shows a busy animation, so a total of 0 is raised
        // to 1.
        pb1->setMaximum(std::max(total, 1));
        pb1->setValue(atual);
    };
    const ResultadoUnificacao r = Executa_Unificacao(chk1->isChecked(), excluir, andamento);
    Memo1->setPlainText(r.csv.join(QLatin1Char('\n')));
    // The note on the rollback goes into a copy, leaving r.erros as it came for the file writer
    // and for the message below.
    QStringList erros = r.erros;
    if (!r.concluida)
        erros.prepend(QStringLiteral("Nada foi alterado: a unificação foi desfeita por inteiro."));
    mmoErros->setPlainText(erros.join(QLatin1Char('\n')));
    pb1->setValue(0);
    btn1->setEnabled(true);
    btn2->setEnabled(true);
    try {
        // Files are written after a failed run too. An error here is shown by itself and does not
        // stop the merge's own outcome from being reported.
        Grava_Arquivos_Unificacao(r, Pasta_Do_Executavel(QStringLiteral("Matriz")), plataforma::hoje());
    } catch (const std::exception& erro) {
        ExibeMsg(QString::fromUtf8(erro.what()), QStringLiteral("Informação do Sistema"), MsgErro);
    }
    if (!r.concluida) {
        // value(0) gives the first error, or an empty string when the list is empty.
        ExibeMsg(QStringLiteral("A unificação não foi feita; nada foi alterado.|") + r.erros.value(0),
            QStringLiteral("Informação do Sistema"), MsgErro);
        return;
    }
    lblMensagens->clear();
    // A listing run ends without a message; its result is what the text areas show.
    if (excluir)
        ExibeMsg(Mensagem_Final_Unificacao(r), QStringLiteral("Informação do Sistema"), MsgInformacao);
}

} // namespace pellurix
