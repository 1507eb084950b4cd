/*
 * Builds the header's emission date, exit date and exit time fields and keeps them in step with
 * the note. Each field writes to the header when its editing finishes, then conferirSaida compares
 * the stored values with the current time in the issuer's state and may show a notice. In the
 * other direction, mostrar fills the fields from a header.
 */
#include "nfe/entry/forms/DatasCabecalhoNF.h"

#include "nfe/entry/MomentosNF.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("hh:mm:ss");

QLineEdit* campoComMascara(QWidget* pagina, const char* nome, const char* mascara)
{
    auto* c = new QLineEdit(pagina);
    c->setObjectName(QString::fromLatin1(nome));
    Definir_Mascara(c, QString::fromLatin1(mascara));
    c->setMaximumWidth(110);
    return c;
}

// A date typed whole, or none; a date typed in part is no date.
QDate data(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), kFormatoData);
}

// An invalid date gives an empty text, so an absent date never shows as a wrong one.
QString textoData(const QDate& d)
{
    return d.isValid() ? d.toString(kFormatoData) : QString();
}

} // namespace

DatasCabecalhoNF::DatasCabecalhoNF(QWidget* pagina, QFormLayout* form, nfe::NotaEntrada& nota)
    : QObject(pagina)
    , m_nota(nota)
{
    m_emissao = campoComMascara(pagina, "C_DataEmissao", "99/99/9999");
    m_saida = campoComMascara(pagina, "C_DataSaida", "99/99/9999");
    m_hora = campoComMascara(pagina, "C_HoraSaida", "99:99:99");
    m_hora->setToolTip(QString::fromUtf8("Em branco: a hora da emissão"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(m_emissao);
    linha->addWidget(new QLabel(QString::fromUtf8("Saída:"), pagina));
    linha->addWidget(m_saida);
    linha->addWidget(new QLabel(QStringLiteral("Hora:"), pagina));
    linha->addWidget(m_hora);
    linha->addStretch();
    form->addRow(QString::fromUtf8("Emissão:"), linha);
    connect(m_emissao, &QLineEdit::editingFinished, this, [this] {
        // The emission date cannot be left without one: a date typed in part keeps the one before.
        if (data(m_emissao).isValid())
            m_nota.cab.dataEmissao = data(m_emissao);
        // The text is rewritten from the header in either case, so a refused date is replaced on
        // screen by the one still in force.
        m_emissao->setText(textoData(m_nota.cab.dataEmissao));
        conferirSaida();
    });
    connect(m_saida, &QLineEdit::editingFinished, this, [this] {
        // Unlike the emission date, this one may be absent: an incomplete text stores an invalid
        // date.
        m_nota.cab.dataSaida = data(m_saida);
        conferirSaida();
    });
    connect(m_hora, &QLineEdit::editingFinished, this, [this] {
        const QTime hora = QTime::fromString(m_hora->text(), kFormatoHora);
        m_nota.cab.horaSaida = hora.isValid() ? hora.toString(kFormatoHora) : QString();
        // An incomplete time such as "10:3" is cleared on screen as well as in the header, so both
        // agree that there is none.
        if (!hora.isValid())
            m_hora->clear();
        conferirSaida();
    });
}

void DatasCabecalhoNF::conferirSaida()
{
    const nfe::CabecalhoNF& c = m_nota.cab;
    const QTime hora = QTime::fromString(c.horaSaida, kFormatoHora);
    const std::optional<QString> aviso = nfe::Aviso_Saida_Movida(
        c.dataEmissao, c.dataSaida, hora, nfe::Agora_Na_UF_Emitente(m_nota), nfe::UF_Empresa(m_nota));
    // The three values joined identify what was warned about, so leaving a field again without
    // changes does not repeat the notice. The key is replaced only by another notice: going to
    // accepted values and back to the same ones stays silent.
    const QString datas = textoData(c.dataEmissao) + textoData(c.dataSaida) + c.horaSaida;
    if (!aviso || datas == m_saidaAvisada)
        return;
    m_saidaAvisada = datas;
    ExibeMsg(*aviso, QStringLiteral("DATA DE SAÍDA"), MsgInformacao);
}

void DatasCabecalhoNF::mostrar(const nfe::CabecalhoNF& cabecalho)
{
    // setText does not emit editingFinished, so filling the fields neither writes to the note nor
    // triggers the exit notice.
    m_emissao->setText(textoData(cabecalho.dataEmissao));
    m_saida->setText(textoData(cabecalho.dataSaida));
    m_hora->setText(cabecalho.horaSaida);
}

} // namespace pellurix
