#pragma once
// An INI text held in memory: "[Section]" lines and "key=value" lines (the
// value after the first "="), sections and keys found without regard to
// case, as the mirror's layout and the auxiliary file are kept.

#include <QHash>
#include <QString>
#include <QStringList>

namespace fscecf {

class IniTexto {
public:
    explicit IniTexto(const QStringList& linhas)
    {
        QString secao;
        for (QString l : linhas) {
            l = l.trimmed();
            if (l.startsWith(u'[') && l.endsWith(u']')) {
                secao = l.mid(1, l.size() - 2).trimmed().toLower();
                m_secoes.insert(secao, true);
                continue;
            }
            const qsizetype eq = l.indexOf(u'=');
            if (eq <= 0 || secao.isNull())
                continue;
            const QString k = secao + u'\n' + l.left(eq).trimmed().toLower();
            if (!m_valores.contains(k))
                m_valores.insert(k, l.mid(eq + 1));
        }
    }
    explicit IniTexto(const QString& texto) : IniTexto(QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {}

    bool temSecao(const QString& secao) const { return m_secoes.contains(secao.toLower()); }
    bool tem(const QString& secao, const QString& chave) const { return m_valores.contains(k(secao, chave)); }
    QString le(const QString& secao, const QString& chave, const QString& padrao = QString()) const
    {
        return m_valores.value(k(secao, chave), padrao);
    }
    int leInteiro(const QString& secao, const QString& chave, int padrao) const
    {
        bool ok = false;
        const int v = le(secao, chave).trimmed().toInt(&ok);
        return ok ? v : padrao;
    }

private:
    static QString k(const QString& s, const QString& c) { return s.toLower() + u'\n' + c.toLower(); }
    QHash<QString, bool> m_secoes;
    QHash<QString, QString> m_valores;
};

} // namespace fscecf
