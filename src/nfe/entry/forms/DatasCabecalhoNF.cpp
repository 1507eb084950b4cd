#include "nfe/entry/forms/DatasCabecalhoNF.h"

#include "shared/forms/MascaraCampo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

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
        m_emissao->setText(textoData(m_nota.cab.dataEmissao));
    });
    connect(m_saida, &QLineEdit::editingFinished, this, [this] { m_nota.cab.dataSaida = data(m_saida); });
    connect(m_hora, &QLineEdit::editingFinished, this, [this] {
        const QTime hora = QTime::fromString(m_hora->text(), QStringLiteral("hh:mm:ss"));
        m_nota.cab.horaSaida = hora.isValid() ? hora.toString(QStringLiteral("hh:mm:ss")) : QString();
        if (!hora.isValid())
            m_hora->clear();
    });
}

void DatasCabecalhoNF::mostrar(const nfe::CabecalhoNF& cabecalho)
{
    m_emissao->setText(textoData(cabecalho.dataEmissao));
    m_saida->setText(textoData(cabecalho.dataSaida));
    m_hora->setText(cabecalho.horaSaida);
}

} // namespace pellurix
