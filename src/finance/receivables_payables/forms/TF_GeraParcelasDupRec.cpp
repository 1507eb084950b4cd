/*
 * Collects the terms for splitting a receivable and hands them back as the texts typed.
 * Dialogo_Parcelar_Duplicata runs the dialog and reads pedido() only after it was accepted. The OK
 * button and the key action both reach BtnOKClick, which has Confere_Parcelamento_Duplicata check
 * that same pedido() and keeps the dialog open while a field is named. Edit1Enter rewrites the
 * client field from the CLIENTES table or from the look-up.
 */
#include "finance/receivables_payables/forms/TF_GeraParcelasDupRec.h"

#include "platform/Relogio.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/MascaraCampo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Pads the code with zeros to at least four digits: 10 gives "0010 - " and the name, while 12345
// keeps its five digits. The name is appended instead of going through arg(), so a "%1" inside it
// stays as it is.
QString clienteFormatado(qint64 codigo, const QString& nome)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome;
}

} // namespace

TF_GeraParcelasDupRec::TF_GeraParcelasDupRec(
    const QString& cliente, const QString& total, const QString& base, QWidget* pai)
    : FormularioBase(QStringLiteral("F_GeraParcelasDupRec"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Gerar parcelas (F_GeraParcelasDupRec)"));
    // The object name matters: BtnOKClick finds the field to focus by the name the check returns.
    const auto campo = [this](const char* nome, const QString& texto) {
        auto* e = new QLineEdit(texto, this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    Edit1 = campo("Edit1", cliente);
    Edit1->setMinimumWidth(300);
    // "." typed in the total is its decimal separator.
    auto* valor = new TEditRegras(this);
    valor->setObjectName(QStringLiteral("Edit2"));
    valor->setText(total);
    valor->definirFiltro(&Ponto_Como_Virgula);
    Edit2 = valor;
    Edit3 = campo("Edit3", QStringLiteral("2"));
    // Thirty calendar days, not one month: 15/01/2024 gives 14/02/2024.
    Edit4 = campo("Edit4", plataforma::hoje().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    Definir_Mascara(Edit4, QStringLiteral("99/99/9999;_"));
    // Cut to the same ten characters that typing allows: "DUP-2024-00017" becomes "DUP-2024-0".
    C_NroBase = campo("C_NroBase", base.left(10));
    C_NroBase->setMaxLength(10);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome do cliente"), Edit1);
    campos->addRow(QStringLiteral("Valor total"), Edit2);
    campos->addRow(QStringLiteral("Nro. de parcelas"), Edit3);
    campos->addRow(QStringLiteral("Vencimento 1.a parcela"), Edit4);
    campos->addRow(QStringLiteral("Nro. base documento"), C_NroBase);
    auto* ok = new QPushButton(QStringLiteral("OK F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    for (QPushButton* b : { ok, cancelar }) {
        // An auto-default button would be pressed by Enter in a field; without focus, the buttons
        // also stay out of the Tab order.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ok, &QPushButton::clicked, this, &TF_GeraParcelasDupRec::BtnOKClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    aoEnterNoCampo(Edit1, [this] { Edit1Enter(); });
}

PedidoParcelamento TF_GeraParcelasDupRec::pedido() const
{
    return { Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), C_NroBase->text() };
}

void TF_GeraParcelasDupRec::Edit1Enter()
{
    // Only the part before the first space is read, so digits in the name cannot join the code:
    // "0010 - JOAO 2" gives 10. Text without digits there gives 0.
    QString digitos = Edit1->text().section(QLatin1Char(' '), 0, 0);
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const qint64 codigo = digitos.toLongLong();
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigo });
    // Code 0 is refused whatever the query returned, so an empty field goes on to the look-up.
    if (codigo > 0 && q.next()) {
        Edit1->setText(clienteFormatado(codigo, q.value(0).toString().trimmed()));
        return;
    }
    // Cleared before the look-up, so cancelling it leaves the field empty instead of keeping a
    // code that was not found.
    Edit1->clear();
    const QString codigoCampo = QStringLiteral("TabClientesConsCODIGO_CLIENTE");
    const QString nomeCampo = QStringLiteral("TabClientesConsNOME");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Clientes"), {}, { codigoCampo, nomeCampo } });
    if (r.resultado == ResultadoOK)
        Edit1->setText(clienteFormatado(
            r.campos.value(codigoCampo).toLongLong(), r.campos.value(nomeCampo).toString().trimmed()));
}

void TF_GeraParcelasDupRec::BtnOKClick()
{
    const QString campo = Confere_Parcelamento_Duplicata(pedido());
    if (campo.isEmpty()) {
        accept();
        return;
    }
    // If no widget has the returned name, the focus stays where it is and the dialog remains open.
    if (auto* w = findChild<QWidget*>(campo))
        w->setFocus(Qt::OtherFocusReason);
}

bool TF_GeraParcelasDupRec::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { BtnOKClick(); });
}

std::optional<PedidoParcelamento> Dialogo_Parcelar_Duplicata(
    const QString& cliente, const QString& total, const QString& base)
{
    TF_GeraParcelasDupRec dialogo(cliente, total, base);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.pedido();
}

} // namespace pellurix
