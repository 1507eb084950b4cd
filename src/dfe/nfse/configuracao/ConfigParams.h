#pragma once

#include <QString>
#include <QStringList>

// The "Params" line of the services INI: parameters separated by "|", each a name, ":" and a value
// (a name alone is a switch).
namespace pellurix::dfe::nfse {

class TDfxNFSeXConfigParams {
public:
    // A new line replaces the parameters of the one before.
    void SetAsString(const QString& texto);
    const QString& AsString() const { return m_asString; }
    const QStringList& Parametros() const { return m_parametros; }

    bool TemParametro(const QString& nome) const;
    // Empty when the parameter is absent or has no value.
    QString ValorParametro(const QString& nome) const;
    // The value holds the text, both in lower case: a list value is tested by containment.
    bool ParamTemValor(const QString& nome, const QString& valor) const;

private:
    const QString* linhaDe(const QString& nome) const;

    QString m_asString;
    QStringList m_parametros; // name=value
};

} // namespace pellurix::dfe::nfse
